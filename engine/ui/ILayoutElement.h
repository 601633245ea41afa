#pragma once

namespace engine {

// Something that reports how big it would like to be. The layout pass asks
// every active, enabled component on a node that implements this: first
// CalculateLayoutInputHorizontal bottom-up (children before parents), then the
// widths are set top-down, then CalculateLayoutInputVertical bottom-up (a text
// knows its width by then), then the heights are set.
//
// A negative value means "no opinion": the node's value for a property is the
// largest one among the components of the highest LayoutPriority that give one
// (0 when none does).
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return -1; }
    virtual float PreferredWidth() const { return -1; }
    virtual float FlexibleWidth() const { return -1; }
    virtual float MinHeight() const { return -1; }
    virtual float PreferredHeight() const { return -1; }
    virtual float FlexibleHeight() const { return -1; }
    virtual int LayoutPriority() const { return 0; }
};

// Sets the size or position of rects: its own children (layout groups) or its own
// rect (ILayoutSelfController). Called top-down, horizontal pass before vertical.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// A controller of its own rect (a size fitter); runs before the node's other controllers.
class ILayoutSelfController : public ILayoutController {};

// Marks the rects a layout group places; a child with IgnoreLayout is left alone.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoreLayout() const = 0;
};

}  // namespace engine
