#pragma once
// A component that states an object's layout sizes for the layout pass (negative: no opinion). Changing
// a value asks for a layout rebuild. The sizes are virtual so that derived elements can add to them.
#include "engine/Component.h"
#include "engine/RectTransform.h"
#include "engine/ui/LayoutInterfaces.h"

#include <vector>

namespace engine {

class LayoutElement : public Component, public ILayoutElement {
public:
    bool ignoreLayout() const { return _ignoreLayout; }
    void SetIgnoreLayout(bool ignore);

    float minWidth() const override { return _minWidth; }
    float preferredWidth() const override { return _preferredWidth; }
    float flexibleWidth() const override { return _flexibleWidth; }
    float minHeight() const override { return _minHeight; }
    float preferredHeight() const override { return _preferredHeight; }
    float flexibleHeight() const override { return _flexibleHeight; }
    int layoutPriority() const override { return _layoutPriority; }
    void SetMinWidth(float v) { Set(_minWidth, v); }
    void SetPreferredWidth(float v) { Set(_preferredWidth, v); }
    void SetFlexibleWidth(float v) { Set(_flexibleWidth, v); }
    virtual void SetMinHeight(float v) { Set(_minHeight, v); }
    void SetPreferredHeight(float v) { Set(_preferredHeight, v); }
    void SetFlexibleHeight(float v) { Set(_flexibleHeight, v); }
    void SetLayoutPriority(int priority);

    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

protected:
    void SetDirty();
    // The minimum height as configured (before a derived element adds to it).
    float configuredMinHeight() const { return _minHeight; }

private:
    void Set(float& field, float value);
    bool _ignoreLayout = false;
    float _minWidth = -1, _minHeight = -1, _preferredWidth = -1, _preferredHeight = -1;
    float _flexibleWidth = -1, _flexibleHeight = -1;
    int _layoutPriority = 1;
};

// Which rectangle properties a component drives; Clear hands them back.
class DrivenRectTransformTracker {
public:
    void Add(Object* driver, RectTransform* rect, DrivenTransformProperties properties);
    void Clear();

private:
    std::vector<Ref<RectTransform>> _driven;
};

} // namespace engine
