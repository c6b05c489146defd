// Portable two-class SVM prediction (the driver and kernel values are in
// cpu/norlakSVM.h, shared with the NEON member). Kernel values are kept for
// one vector at a time: svNum floats of scratch instead of svNum x vecNum,
// with the same results.
#include "cpu/norlakSVM.h"

nrkStatus nrkSVMPredict2Classf32C(nrkSVMKernelType kernelType, uint32_t degree, float32_t gamma, float32_t coef0,
                                  const float32_t* sv, uint32_t svLen, uint32_t svNum, uint32_t svStride,
                                  const float32_t* svCoef, float32_t rho, const float32_t* vec, uint32_t vecNum,
                                  uint32_t vecStride, float32_t* confidence)
{
    const nrk::svm::Model m{kernelType, degree, gamma, coef0, sv, svLen, svNum, svStride};
    return nrk::svm::predict(m, svCoef, rho, vec, vecNum, vecStride, confidence,
                             [](const nrk::svm::Model& md, const float* v, float* k) {
                                 nrk::svm::kernelRowC(md, v, k, 0);
                             });
}
