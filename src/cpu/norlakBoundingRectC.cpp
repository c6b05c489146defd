// Bounding rectangle of a point set, portable member: the inclusive extent
// of the numPoints (x, y) pairs, as an integer bounding box is counted
// (width = maxX - minX + 1, saturated); no point gives zeros.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakBoundingRect.h"

void nrkBoundingRectangleC(const uint32_t* xy, uint32_t numPoints, uint32_t* rectTopLeftX, uint32_t* rectTopLeftY,
                           uint32_t* rectWidth, uint32_t* rectHeight)
{
    nrk::bounds::Extent e;
    nrk::bounds::extendRange(xy, 0, numPoints, e);
    nrk::bounds::storeRect(e, numPoints, rectTopLeftX, rectTopLeftY, rectWidth, rectHeight);
}
