#pragma once
// A canvas: the root of a UI tree. A canvas with no canvas above it is a root canvas; in a screen-space
// mode it drives its own rectangle to cover the screen (size = screen size / scale factor, scaled by the
// scale factor, centred on the screen; in camera mode placed planeDistance in front of its camera). A
// nested canvas sorts with its parent unless it overrides sorting.
//
// Sorting layer and order are kept as set; CanvasExtensions finds the canvas whose values decide.
#include "engine/Component.h"
#include "engine/rendering/SortingLayer.h"

#include <string>
#include <vector>

namespace engine {

class Camera;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
public:
    RenderMode renderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode);
    Camera* worldCamera() const;
    void SetWorldCamera(Camera* camera);
    float planeDistance() const { return _planeDistance; }
    void SetPlaneDistance(float distance);

    bool overrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool value) { _overrideSorting = value; }
    int sortingLayerID() const { return _layerId; }
    void SetSortingLayerID(int id) { _layerId = SortingLayer::IsValid(id) ? id : 0; }
    std::string sortingLayerName() const { return SortingLayer::IDToName(_layerId); }
    void SetSortingLayerName(std::string_view name) { _layerId = SortingLayer::NameToID(name); }
    int sortingOrder() const { return _order; }
    void SetSortingOrder(int order) { _order = order; }

    float scaleFactor() const { return _scaleFactor; }
    // Non-positive factors are ignored.
    void SetScaleFactor(float factor);
    float referencePixelsPerUnit = 100;

    // No enabled canvas on an active object above it.
    bool isRootCanvas() const;
    // The outermost enabled canvas above it (itself when it is a root canvas).
    Canvas* rootCanvas() const;
    // The camera events on this canvas go through: none for an overlay root canvas; the world camera,
    // else the main camera, otherwise.
    Camera* eventCamera() const;

    // Places this root canvas's rectangle over the screen (screen-space modes); nothing for nested or
    // world-space canvases.
    void UpdateScreenRect();
    // Every enabled root canvas's rectangle (after a screen or scale change), then the pending layout
    // rebuilds.
    static void ForceUpdateCanvases();
    static std::vector<Canvas*> ActiveCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> _worldCamera;
    float _planeDistance = 100;
    bool _overrideSorting = false;
    int _layerId = 0;
    int _order = 0;
    float _scaleFactor = 1;
};

} // namespace engine
