// A UI element that draws a piece of SVG art over its rectangle, rasterised at the size
// it is drawn, tinted by Color and turned with the element's z rotation (drawn through the
// device's DrawnRasterCache). Without art it fills its rectangle with Color
// (dimmers, bars). An image that turns all the time (a marker pointing at its target) can
// be drawn at a few set turns only, so that the software renderer's turned copies are made
// once each and then reused.
#pragma once

#include "engine/ui/UiGraphic.h"

#include <string>

namespace engine
{

class UiImage : public UiGraphic
{
public:
    void Draw(const UiDrawContext& context) override;

    std::string ArtPath;         // relative to the art folder, e.g. "ui/button.svg"; empty: a plain fill
    bool PreserveAspect = false; // fit the art inside the rectangle, centred, instead of stretching it
    int Turns = 0;               // above 0: drawn turned by the nearest of this many equal turns of a circle
};

} // namespace engine
