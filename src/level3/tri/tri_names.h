// The listed names of the real triangular case routines, block routines
// and panel drivers: each an instance of its family's template.
#pragma once

#include "level3/tri/trmm_panel.h"
#include "level3/tri/trsm_mt.h"
#include "level3/tri/trsm_panel.h"

namespace qm::tri::names {

#define QM_TRI_CASE4(s, u, t, d)                                                                 \
  inline constexpr auto &dtrsm_dispatch_##s##u##t##d = trsm_dispatch<double, make_case(#s[0], #u[0], #t[0], #d[0])>; \
  inline constexpr auto &strsm_dispatch_##s##u##t##d = trsm_dispatch<float, make_case(#s[0], #u[0], #t[0], #d[0])>;  \
  inline constexpr auto &dtrmm_##s##u##t##d = trmm_forward<double, make_case(#s[0], #u[0], #t[0], #d[0])>;           \
  inline constexpr auto &strmm_##s##u##t##d = trmm_forward<float, make_case(#s[0], #u[0], #t[0], #d[0])>;
#define QM_TRI_CASE3(s, u, t)                                                                    \
  QM_TRI_CASE4(s, u, t, U)                                                                       \
  QM_TRI_CASE4(s, u, t, N)                                                                       \
  inline constexpr auto &dtrsm_block_##s##u##t = trsm_block<double, make_case(#s[0], #u[0], #t[0], 'N')>;         \
  inline constexpr auto &strsm_block_##s##u##t = trsm_block<float, make_case(#s[0], #u[0], #t[0], 'N')>;          \
  inline constexpr auto &dtrsm_blockCopy_##s##u##t = trsm_blockCopy<double, make_case(#s[0], #u[0], #t[0], 'N')>; \
  inline constexpr auto &strsm_blockCopy_##s##u##t = trsm_blockCopy<float, make_case(#s[0], #u[0], #t[0], 'N')>;  \
  inline constexpr auto &dtrmm_block_##s##u##t = trmm_block<double, make_case(#s[0], #u[0], #t[0], 'N')>;         \
  inline constexpr auto &strmm_block_##s##u##t = trmm_block<float, make_case(#s[0], #u[0], #t[0], 'N')>;
QM_TRI_CASE3(L, U, N)
QM_TRI_CASE3(L, U, T)
QM_TRI_CASE3(L, L, N)
QM_TRI_CASE3(L, L, T)
QM_TRI_CASE3(R, U, N)
QM_TRI_CASE3(R, U, T)
QM_TRI_CASE3(R, L, N)
QM_TRI_CASE3(R, L, T)
#undef QM_TRI_CASE3
#undef QM_TRI_CASE4

#define QM_TRI_PANELS(p, T)                                                                      \
  inline constexpr auto &p##trsm_Left_Forward_dist = trsm_panel_dist<T, true, true>;            \
  inline constexpr auto &p##trsm_Left_Backward_dist = trsm_panel_dist<T, true, false>;          \
  inline constexpr auto &p##trsm_Right_Forward_dist = trsm_panel_dist<T, false, true>;          \
  inline constexpr auto &p##trsm_Right_Backward_dist = trsm_panel_dist<T, false, false>;        \
  inline constexpr auto &p##trmm_Left_Forward = trmm_panel_drv<T, true, true>;                  \
  inline constexpr auto &p##trmm_Left_Backward = trmm_panel_drv<T, true, false>;                \
  inline constexpr auto &p##trmm_Right_Forward = trmm_panel_drv<T, false, true>;                \
  inline constexpr auto &p##trmm_Right_Backward = trmm_panel_drv<T, false, false>;
QM_TRI_PANELS(d, double)
QM_TRI_PANELS(s, float)
#undef QM_TRI_PANELS

// The internal TRMM drivers (they take the worker count themselves).
inline constexpr auto &dtrmmMT = trmm_mt<double>;
inline constexpr auto &strmmMT = trmm_mt<float>;

}  // namespace qm::tri::names
