// NEON pyramid builders: the builders of cpu/norlakPyramid.h over the NEON
// down-scalers, blur, resize and Sobel gradients, called directly (not
// through the tables), so they run on NEON whatever mode is selected. The
// vector work is the callees'; the builders only walk the levels.
#include "cpu/norlakPyramid.h"

using CalleesV = nrk::pyramid::Callees<nrkScaleDownBy2Gaussian5x5u8V, nrkScaleDownBy2Gaussian5x5u8_v2V,
                                       nrkScaleDownBy2Gaussian5x5u8_v3V, nrkFilterGaussian5x5u8_v2V, nrkScaleu8V,
                                       nrkImageGradientSobelPlanarf32_v2V, nrkImageGradientSobelPlanars16_v2V,
                                       nrkImageGradientSobelPlanars8_v2V>;

NRK_PYRAMID_BUILDERS(CalleesV, nrkPyramidCreateu8V, nrkPyramidCreateu8_v2V, nrkPyramidCreateu8_v3V,
                     nrkPyramidCreateu8_v4V, nrkPyramidSobelGradientCreatef32V, nrkPyramidSobelGradientCreatei16V,
                     nrkPyramidSobelGradientCreatei8V)
