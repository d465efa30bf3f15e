#pragma once
// The alert panel's template, "Prefabs/Alert": what the editor laid out for it.
namespace app::templates {

// Registers the template with the running engine (templates belong to one engine).
void RegisterAlertTemplate();

} // namespace app::templates
