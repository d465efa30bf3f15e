/*
 * Dresses one board cell when it starts: an unplayable cell hides its background sprite, and a
 * playable one gets border pieces along each side whose neighbour is absent or unplayable. Start
 * drives the work. SetBorders asks IsEmpty about the eight neighbours through the running Field,
 * and AddPiece spawns the pieces as children of the square. The cell's type, pos and bottom, and
 * the types of its neighbours, must therefore be set before Start runs.
 */
#include "game/Scripts/Gameplay/LevelHandle/Square.h"

#include "engine/Console.h"
#include "engine/Resources.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/rendering/SpriteRenderer.h"
#include "game/Scripts/Gameplay/LevelHandle/Field.h"

namespace Tessary::Scripts {

void Square::Start() {
    if (!CanMoveIn()) {
        if (sprite) sprite->gameObject()->SetActive(false);
        return;
    }
    SetBorders();
    if (bottom) AddArrow();
}

// Without a running field every neighbour counts as empty, so the square gets a full outer border.
bool Square::IsEmpty(int dx, int dy) const {
    auto* field = LevelHandle::Field::Instance();
    if (!field) return true;
    Square* neighbour = field->GetSquare(pos.x + dx, pos.y + dy, false);
    return !neighbour || !neighbour->CanMoveIn();
}

// The position and the turn about z are local to the square. An unset outline slot or a failed
// instantiation gives null, which sizeEdge accepts, so that piece is simply left out.
engine::GameObject* Square::AddPiece(int which, const char* name, engine::Vector3 local, float degrees) {
    const engine::Prefab& prefab = outline[static_cast<size_t>(which)];
    if (!prefab) return nullptr;
    engine::GameObject* piece = engine::Object::Instantiate(prefab, transform());
    if (!piece) return nullptr;
    piece->SetName(name);
    piece->transform()->SetLocalPosition(local);
    piece->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 0, degrees));
    return piece;
}

void Square::SetBorders() {
    if (!CanMoveIn()) return;
    // Rows grow downward, so the square above is dy = -1.
    const bool left = IsEmpty(-1, 0), right = IsEmpty(1, 0), top = IsEmpty(0, -1), down = IsEmpty(0, 1);
    const bool leftTop = IsEmpty(-1, -1), rightTop = IsEmpty(1, -1), leftDown = IsEmpty(-1, 1),
               rightDown = IsEmpty(1, 1);

    // An edge piece is stretched along the whole side when one end's diagonal is open, and shifted
    // toward that end; it keeps its own size when both ends are open.
    auto sizeEdge = [](engine::GameObject* piece, bool vertical, bool endA, bool endB, engine::Vector3 towardA) {
        if (!piece) return;
        auto* renderer = piece->GetComponentInChildren<engine::SpriteRenderer>(true);
        if (endA && endB) return;
        float shift = vertical ? 0.3f : 0.2f;
        // Neither diagonal is open, so the edge is shortened and stays centred on its side.
        if (!endA && !endB) {
            if (renderer) renderer->SetSize(vertical ? engine::Vector2(1, 1.5f) : engine::Vector2(1, 1.8f));
            return;
        }
        // With left and leftTop empty and leftDown playable, the default offset moves the piece
        // from (-0.8, 0, 0) to (-0.8, 0.3, 0).
        if (renderer) renderer->SetSize(engine::Vector2(1, 3));
        engine::Vector3 direction = endA ? towardA : -towardA;
        piece->transform()->SetLocalPosition(piece->transform()->localPosition() + direction * shift);
    };
    if (left) sizeEdge(AddPiece(1, "Left", {-offset.x, 0, 0}, 0), true, leftTop, leftDown, {0, 1, 0});
    if (right) sizeEdge(AddPiece(1, "Right", {offset.x, 0, 0}, 0), true, rightTop, rightDown, {0, 1, 0});
    if (top) sizeEdge(AddPiece(2, "Top", {0, offset.y, 0}, 0), false, leftTop, rightTop, {-1, 0, 0});
    if (down) sizeEdge(AddPiece(2, "Bottom", {0, -offset.y, 0}, 0), false, leftDown, rightDown, {-1, 0, 0});

    // An outer corner needs the diagonal and both adjoining sides empty, so it closes the gap
    // between two edge pieces.
    if (leftTop && left && top) AddPiece(0, "LeftTop", {-offsetCorner.x, offsetCorner.y, 0}, 0);
    if (rightTop && right && top) AddPiece(0, "RightTop", {offsetCorner.x, offsetCorner.y, 0}, -90);
    if (leftDown && left && down) AddPiece(0, "LeftBottom", {-offsetCorner.x, -offsetCorner.y, 0}, 90);
    if (rightDown && right && down) AddPiece(0, "RightBottom", {offsetCorner.x, -offsetCorner.y, 0}, 180);

    // An inner corner is for a lone empty diagonal between two playable sides. It reuses the
    // corner prefab, turned half a circle from the outer piece of the same corner: 0 becomes 180
    // at the left top, -90 becomes 90 at the right top.
    if (leftTop && !left && !top) AddPiece(0, "InnerLeftTop", {-offsetInnerCorner.x, offsetInnerCorner.y, 0}, 180);
    if (rightTop && !right && !top) AddPiece(0, "InnerRightTop", {offsetInnerCorner.x, offsetInnerCorner.y, 0}, 90);
    if (leftDown && !left && !down)
        AddPiece(0, "InnerLeftBottom", {-offsetInnerCorner.x, -offsetInnerCorner.y, 0}, -90);
    if (rightDown && !right && !down)
        AddPiece(0, "InnerRightBottom", {offsetInnerCorner.x, -offsetInnerCorner.y, 0}, 0);
}

void Square::AddArrow() {
    engine::Prefab prefab = engine::Resources::LoadTemplate(kArrowPath);
    if (!prefab) {
        engine::Console::LogError(std::string("Square: the template ") + kArrowPath + " does not exist.");
        return;
    }
    engine::GameObject* arrow = engine::Object::Instantiate(prefab, transform());
    if (!arrow) return;
    // The arrow's artwork points right; turned a quarter down.
    constexpr float kDown = -90.0f;
    // Measured from the sprite, so the arrow follows a shifted background; a sprite at y = 0 puts
    // it at y = -0.8.
    engine::Vector3 below = (sprite ? sprite->localPosition() : engine::Vector3::zero()) - engine::Vector3(0, 0.8f, 0);
    arrow->transform()->SetLocalScale(engine::Vector3::one());
    arrow->transform()->SetLocalPosition(below);
    arrow->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 0, kDown));
    // The particles' start rotation is set separately from the transform and in radians, so -90
    // degrees becomes about -1.571.
    for (auto* particles : arrow->GetComponentsInChildren<engine::ParticleSystem>(true))
        particles->main.startRotation = kDown * engine::Mathf::Deg2Rad;
}

} // namespace Tessary::Scripts
