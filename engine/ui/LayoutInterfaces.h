#pragma once
// What the UI layout pass asks of components: layout elements report their minimum, preferred and
// flexible sizes (negative means "no opinion"), layout controllers set rectangles (width first, then
// height). A self controller sets its own rectangle; a group sets its children's.
namespace engine {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const = 0;
    virtual float preferredWidth() const = 0;
    virtual float flexibleWidth() const = 0;
    virtual float minHeight() const = 0;
    virtual float preferredHeight() const = 0;
    virtual float flexibleHeight() const = 0;
    virtual int layoutPriority() const = 0;
};

// A layout element that has an opinion only on its preferred size (UI images and texts).
class PreferredSizeLayoutElement : public ILayoutElement {
public:
    float minWidth() const override { return 0; }
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

class ILayoutSelfController : public ILayoutController {};
class ILayoutGroup : public ILayoutController {};

// Replaces the material a graphic renders with (masks and other effects).
class IMaterialModifier {
public:
    virtual ~IMaterialModifier() = default;
    virtual class Material* GetModifiedMaterial(class Material* baseMaterial) = 0;
};

} // namespace engine
