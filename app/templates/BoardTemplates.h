#pragma once
// The board's templates as the editor made them: squares with their border pieces ("Prefabs/Square…"),
// the bottom-row arrow, the plain block ("Blocks/Item") and its destruction effect, and the obstacles'
// (ObstacleTemplates).
namespace app::templates {

// Registers the templates with the running engine (templates belong to one engine).
void RegisterBoardTemplates();

} // namespace app::templates
