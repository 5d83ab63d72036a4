// How work is shared between two groups of threads.
//
// Whenever a split is returned both thread counts are at least 1 and add
// up to nthr.
#pragma once

inline constexpr int kSplit1d = 100, kNoSplit1d = 199;
inline constexpr int kTzRows = 200, kTzRowTriangle = 201, kTzColTriangle = 202, kTzCols = 203,
                     kNoSplitTz = 299;

// Cuts a dimension of length N into len1 (a multiple of nb where it can)
// and len2 = N - len1, with nt1 + nt2 = nthr threads. Returns 199 and
// writes nothing when N spans fewer than two blocks or nthr < 2, else 100.
int TVX_1dsplit(unsigned nthr, int N, int nb, unsigned *nt1, unsigned *nt2, int *len1, int *len2,
                double *imbalance);

// Cuts a trapezoid (M full rows, N full columns and a triangle of order K;
// Upper: rows above the triangle, columns to its right; Lower: columns to
// its left, rows below) by equal work. Returns 299 and writes nothing when
// there is no cut, else 200 (rows), 201 (the triangle across its rows),
// 202 (the triangle across its columns) or 203 (columns), with (nt1, r1)
// the part nearer the origin and r1 + r2 the dimension cut.
int TVX_tzsplit(int Uplo, unsigned nthr, int M, int N, int K, int nb, int *nt1, int *nt2, int *r1,
                int *r2);
