// Float singular value decomposition, portable member: the Jacobi core of
// norlakSVD.h with one running float per sum, singular values returned in
// decreasing order with their vectors (ties keep the column order).
#include "common/norlakHelper.h"
#include "cpu/norlakSVD.h"

nrkStatus nrkSVDf32_v2C(const float32_t* A, uint32_t m, uint32_t n, float32_t* w, float32_t* U, float32_t* Vt,
                        float32_t* tmpU, float32_t* tmpV, uint32_t computeFullUV)
{
    return nrk::svd::decompose<nrk::svd::SequentialSums>(A, m, n, w, U, Vt, tmpU, tmpV, computeFullUV, true);
}

void nrkSVDf32C(const float32_t* A, uint32_t m, uint32_t n, float32_t* w, float32_t* U, float32_t* Vt, float32_t* tmpU,
                float32_t* tmpV)
{
    nrkSVDf32_v2C(A, m, n, w, U, Vt, tmpU, tmpV, 0);
}
