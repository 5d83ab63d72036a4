// The listed names of the triangular Level 3 internals, real and complex:
// leaves, case routines, block routines, panel drivers and their workers,
// each an instance of its family's template. Where the Aligned and
// Unaligned members of a real family are one template (same bits by
// design) both names refer to the one instance.
#pragma once

#include "kernels/sse3/complex/ctrmm_leaf.h"
#include "kernels/sse3/complex/ctrsm_small.h"
#include "kernels/sse3/trmm_leaf.h"
#include "kernels/sse3/trsm_leaf.h"
#include "level3/tri/ctri.h"
#include "level3/tri/ctrmm_panel.h"
#include "level3/tri/ctrsm_panel.h"
#include "level3/tri/strip.h"
#include "level3/tri/trmm_panel.h"
#include "level3/tri/trsm_panel.h"

namespace qm::tri::names {

// Turns four bare letters into the Case used as a template argument: # makes each letter a string
// and [0] takes its character, so L, U, N, U reach make_case as 'L', 'U', 'N', 'U'. The same
// letters are pasted into the names, which keeps a name and its case in step. They pass through
// outer macros that expand their arguments first, so a macro called L, R, U, N, T or C defined
// ahead of this header would change both.
#define QM_TRI_C(s, u, t, d) make_case(#s[0], #u[0], #t[0], #d[0])

// Real: per case (Side, Uplo, Trans, Diag) and per case without Diag.
#define QM_TRI_REAL4(p, T, s, u, t, d)                                                           \
  inline constexpr auto &p##trsm_dispatch_##s##u##t##d = trsm_dispatch<T, QM_TRI_C(s, u, t, d)>; \
  inline constexpr auto &p##trmm_##s##u##t##d = trmm_forward<T, QM_TRI_C(s, u, t, d)>;           \
  inline constexpr auto &p##trmm_##s##u##t##d##_Aligned = sse3::trmm_leaf<T, QM_TRI_C(s, u, t, d)>; \
  inline constexpr auto &p##trmm_##s##u##t##d##_Unaligned = p##trmm_##s##u##t##d##_Aligned;
// One Side, Uplo, Trans triple: L, U, N gives dtrsm_Aligned_LUNU and dtrsm_Aligned_LUNN among
// others. The leaf names are bound to the sse3 templates whatever kernel set is active, while the
// block routines reach their leaves through the active set. Block names carry no Diag letter: the
// N in their case only completes the template argument, because the routine reads Diag at run time
// and picks the unit or non-unit leaf with with_unit. So dtrsm_block_LUN serves unit triangles
// too. The blockCopy names always go through the scratch copy; trsm_block chooses it only for a
// large enough free dimension.
#define QM_TRI_REAL3(s, u, t)                                                                    \
  QM_TRI_REAL4(d, double, s, u, t, U)                                                            \
  QM_TRI_REAL4(d, double, s, u, t, N)                                                            \
  QM_TRI_REAL4(s, float, s, u, t, U)                                                             \
  QM_TRI_REAL4(s, float, s, u, t, N)                                                             \
  inline constexpr auto &dtrsm_Aligned_##s##u##t##U = sse3::dtrsm_leaf<QM_TRI_C(s, u, t, U)>;    \
  inline constexpr auto &dtrsm_Aligned_##s##u##t##N = sse3::dtrsm_leaf<QM_TRI_C(s, u, t, N)>;    \
  inline constexpr auto &dtrsm_Unaligned_##s##u##t##U = sse3::dtrsm_leaf<QM_TRI_C(s, u, t, U)>;  \
  inline constexpr auto &dtrsm_Unaligned_##s##u##t##N = sse3::dtrsm_leaf<QM_TRI_C(s, u, t, N)>;  \
  inline constexpr auto &strsm_Aligned_##s##u##t##U = sse3::strsm_leaf<QM_TRI_C(s, u, t, U)>;    \
  inline constexpr auto &strsm_Aligned_##s##u##t##N = sse3::strsm_leaf<QM_TRI_C(s, u, t, N)>;    \
  inline constexpr auto &strsm_Unaligned_##s##u##t##U = sse3::strsm_leaf<QM_TRI_C(s, u, t, U)>;  \
  inline constexpr auto &strsm_Unaligned_##s##u##t##N = sse3::strsm_leaf<QM_TRI_C(s, u, t, N)>;  \
  inline constexpr auto &dtrsm_block_##s##u##t = trsm_block<double, QM_TRI_C(s, u, t, N)>;       \
  inline constexpr auto &strsm_block_##s##u##t = trsm_block<float, QM_TRI_C(s, u, t, N)>;        \
  inline constexpr auto &dtrsm_blockCopy_##s##u##t = trsm_blockCopy<double, QM_TRI_C(s, u, t, N)>; \
  inline constexpr auto &strsm_blockCopy_##s##u##t = trsm_blockCopy<float, QM_TRI_C(s, u, t, N)>; \
  inline constexpr auto &dtrmm_block_##s##u##t = trmm_block<double, QM_TRI_C(s, u, t, N)>;       \
  inline constexpr auto &strmm_block_##s##u##t = trmm_block<float, QM_TRI_C(s, u, t, N)>;

// Complex: the same per case, with ConjTrans as the third letter C.
#define QM_TRI_CX4(p, T, s, u, t, d)                                                             \
  inline constexpr auto &p##trsm_##s##u##t##d = ctri::ctrsm_small<T, QM_TRI_C(s, u, t, d)>;      \
  inline constexpr auto &p##trmm_##s##u##t##d = ctri::ctrmm_leaf<T, QM_TRI_C(s, u, t, d)>;
// The per-case names here are the small solver and the multiply leaf themselves, not forwarders,
// so a call through them does not consult the active complex kernel set; the block routines do.
// Again the N in a block's case stands for both Diag values. There are no blockCopy names because
// trsm_block takes the copying path for real elements only and walks complex triangles in place.
#define QM_TRI_CX3(s, u, t)                                                                      \
  QM_TRI_CX4(z, zcomplex, s, u, t, U)                                                            \
  QM_TRI_CX4(z, zcomplex, s, u, t, N)                                                            \
  QM_TRI_CX4(c, ccomplex, s, u, t, U)                                                            \
  QM_TRI_CX4(c, ccomplex, s, u, t, N)                                                            \
  inline constexpr auto &ztrsm_block_##s##u##t = trsm_block<zcomplex, QM_TRI_C(s, u, t, N)>;     \
  inline constexpr auto &ctrsm_block_##s##u##t = trsm_block<ccomplex, QM_TRI_C(s, u, t, N)>;     \
  inline constexpr auto &ztrmm_block_##s##u##t = trmm_block<zcomplex, QM_TRI_C(s, u, t, N)>;     \
  inline constexpr auto &ctrmm_block_##s##u##t = trmm_block<ccomplex, QM_TRI_C(s, u, t, N)>;

// Applies X to the four Side and Uplo pairs for one Trans letter. X arrives as a bare macro name,
// which is not expanded until this body is rescanned and the name is followed by its parentheses.
// X must end its own declarations, as no semicolon is added between the four uses.
#define QM_TRI_SIDES(X, t) X(L, U, t) X(L, L, t) X(R, U, t) X(R, L, t)
// The real lists take N and T, 8 triples or 16 cases with Diag; the complex ones add C, 12 triples
// or 24 cases. Each pair of list and letter may appear once, since a repeat would define the same
// variables again. Nested macros are looked up where they are expanded, so the #undef lines have
// to stay below the last use.
QM_TRI_SIDES(QM_TRI_REAL3, N)
QM_TRI_SIDES(QM_TRI_REAL3, T)
QM_TRI_SIDES(QM_TRI_CX3, N)
QM_TRI_SIDES(QM_TRI_CX3, T)
QM_TRI_SIDES(QM_TRI_CX3, C)

// Panel drivers by Side and walk, with their Aligned and Unaligned workers.
#define QM_TRI_REAL_PANEL(p, T, side, walk, L, F)                                                \
  inline constexpr auto &p##trsm_##side##_##walk##_dist = trsm_panel_dist<T, L, F>;              \
  inline constexpr auto &p##trsm_##side##_##walk##_Aligned = trsm_panel_dist<T, L, F>;           \
  inline constexpr auto &p##trsm_##side##_##walk##_Unaligned = trsm_panel_dist<T, L, F>;         \
  inline constexpr auto &p##trmm_##side##_##walk = trmm_panel_drv<T, L, F>;                      \
  inline constexpr auto &p##trmm_##side##_##walk##_Aligned = trmm_panel_drv<T, L, F>;            \
  inline constexpr auto &p##trmm_##side##_##walk##_Unaligned = trmm_panel_drv<T, L, F>;
#define QM_TRI_CX_PANEL(p, T, side, walk, L, F)                                                  \
  inline constexpr auto &p##trsm_##side##_##walk##_dist = ctri::trsm_dist<T, L, F>;              \
  inline constexpr auto &p##trsm_##side##_##walk##_Aligned = ctri::trsm_driver<T, L, F, true>;   \
  inline constexpr auto &p##trsm_##side##_##walk##_Unaligned = ctri::trsm_driver<T, L, F, false>; \
  inline constexpr auto &p##trmm_##side##_##walk = ctri::trmm_entry<T, L, F>;                    \
  inline constexpr auto &p##trmm_##side##_##walk##_Aligned = ctri::trmm_driver<T, L, F, true>;   \
  inline constexpr auto &p##trmm_##side##_##walk##_Unaligned = ctri::trmm_driver<T, L, F, false>;
#define QM_TRI_WALKS(X, p, T)                                                                    \
  X(p, T, Left, Forward, true, true)                                                             \
  X(p, T, Left, Backward, true, false)                                                           \
  X(p, T, Right, Forward, false, true)                                                           \
  X(p, T, Right, Backward, false, false)
QM_TRI_WALKS(QM_TRI_REAL_PANEL, d, double)
QM_TRI_WALKS(QM_TRI_REAL_PANEL, s, float)
QM_TRI_WALKS(QM_TRI_CX_PANEL, z, zcomplex)
QM_TRI_WALKS(QM_TRI_CX_PANEL, c, ccomplex)

#undef QM_TRI_WALKS
#undef QM_TRI_CX_PANEL
#undef QM_TRI_REAL_PANEL
#undef QM_TRI_SIDES
#undef QM_TRI_CX3
#undef QM_TRI_CX4
#undef QM_TRI_REAL3
#undef QM_TRI_REAL4
#undef QM_TRI_C

// The internal TRMM drivers (they take the worker count themselves).
inline constexpr auto &dtrmmMT = trmm_mt<double>;
// trsm_mt.h only declares trmm_mt, so this reference relies on the explicit float instance in
// trmm_mt.cpp; without that instance, code using the name would compile but not link. The solve
// has no such alias here, because strsmMT and dtrsmMT are real functions at global scope.
inline constexpr auto &strmmMT = trmm_mt<float>;

// The strip task record the drivers hand every strip.
template <class T, class S>
using trsmMT_stripTask = StripTask<T, S>;

}  // namespace qm::tri::names
