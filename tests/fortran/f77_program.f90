! A Fortran program on the library, compiled with -ff2c: one routine of each
! family, with REAL, DOUBLE PRECISION, COMPLEX, INTEGER and LOGICAL
! functions among them, every result checked. It ends with status 1 when a
! check fails; run_f77.cmake also checks the XERBLA lines it prints.
program f77_calls
  implicit none
  real, external :: sdot, sdsdot, snrm2, sasum, scasum
  double precision, external :: ddot, dsdot, dznrm2, dcabs1
  complex, external :: cdotu
  complex(kind=8), external :: zdotc
  integer, external :: idamax, izamax
  logical, external :: lsame
  integer :: fails
  real :: sx(4), sy(4), sa(2, 2), sy2(2)
  double precision :: dx(4), dy(4), a(2, 3), y2(2), y3(3), c, s, da, db, d1, d2, x1, p(5)
  double precision :: b(2, 3), g(3, 3), t(2, 2), r(2, 1)
  complex :: cx(2), cy(2)
  complex(kind=8) :: zx(2), zy(2)

  fails = 0
  sx = [1.0, 2.0, 3.0, 4.0]
  sy = [0.5, 0.25, -1.0, 2.0]
  call saxpy(4, 2.0, sx, 1, sy, 1)
  call check(all(sy == [2.5, 4.25, 5.0, 10.0]), 'SAXPY')
  call check(sdot(4, sx, 1, sx, 1) == 30.0, 'SDOT')
  call check(sdsdot(2, 0.5, sx, 1, sx, 1) == 5.5, 'SDSDOT')
  call check(dsdot(2, sx, 1, sx, 1) == 5d0, 'DSDOT')
  call check(snrm2(2, [3.0, 4.0], 1) == 5.0, 'SNRM2')
  call check(sasum(4, [1.0, -2.0, 3.0, -4.0], 1) == 10.0, 'SASUM')

  cx = [(1.0, 2.0), (3.0, -1.0)]
  cy = [(2.0, 0.0), (1.0, 1.0)]
  call check(scasum(2, cx, 1) == 7.0, 'SCASUM')
  call check(cdotu(2, cx, 1, cy, 1) == (6.0, 6.0), 'CDOTU')
  call cscal(2, (0.0, 1.0), cx, 1)
  call check(all(cx == [(-2.0, 1.0), (1.0, 3.0)]), 'CSCAL')

  zx = [(1d0, 2d0), (3d0, -1d0)]
  zy = [(2d0, 0d0), (1d0, 1d0)]
  call check(zdotc(2, zx, 1, zy, 1) == (4d0, 0d0), 'ZDOTC')
  call check(izamax(2, zx, 1) == 2, 'IZAMAX')
  call check(dznrm2(1, [(3d0, 4d0)], 1) == 5d0, 'DZNRM2')
  call check(dcabs1((-3d0, 4d0)) == 7d0, 'DCABS1')
  call zswap(2, zx, 1, zy, 1)
  call check(all(zy == [(1d0, 2d0), (3d0, -1d0)]), 'ZSWAP')

  dx = [1d0, -3d0, 3d0, 0d0]
  call check(idamax(4, dx, 1) == 2, 'IDAMAX')
  call check(ddot(3, dx, 1, dx, 1) == 19d0, 'DDOT')
  call dcopy(4, dx, 1, dy, 1)
  call check(all(dy == dx), 'DCOPY')
  call dscal(4, -2d0, dy, 1)
  call check(all(dy == [-2d0, 6d0, -6d0, 0d0]), 'DSCAL')

  da = 3d0
  db = 4d0
  call drotg(da, db, c, s)
  call check(abs(da - 5d0) < 1d-15 .and. abs(c - 0.6d0) < 1d-15 .and. abs(s - 0.8d0) < 1d-15, 'DROTG')
  dx = [1d0, 0d0, 0d0, 0d0]
  dy = [0d0, 0d0, 0d0, 0d0]
  call drot(1, dx, 1, dy, 1, 0d0, 1d0)
  call check(dx(1) == 0d0 .and. dy(1) == -1d0, 'DROT')
  d1 = 1d0
  d2 = 1d0
  x1 = 1d0
  call drotmg(d1, d2, x1, 0d0, p)
  call check(p(1) == -2d0, 'DROTMG')
  dx = [1d0, 2d0, 3d0, 4d0]
  call drotm(4, dx, 1, dy, 1, p)
  call check(all(dx == [1d0, 2d0, 3d0, 4d0]), 'DROTM')

  a = reshape([1d0, 2d0, 3d0, 4d0, 5d0, 6d0], [2, 3])
  call dgemv('N', 2, 3, 1d0, a, 2, [1d0, 1d0, 1d0], 1, 0d0, y2, 1)
  call check(all(y2 == [9d0, 12d0]), 'DGEMV N')
  call dgemv('t', 2, 3, 1d0, a, 2, [1d0, 1d0], 1, 0d0, y3, 1)
  call check(all(y3 == [3d0, 7d0, 11d0]), 'DGEMV t')
  call dger(2, 3, 1d0, [1d0, 0d0], 1, [1d0, 1d0, 1d0], 1, a, 2)
  call check(all(a(1, :) == [2d0, 4d0, 6d0]) .and. all(a(2, :) == [2d0, 4d0, 6d0]), 'DGER')
  sa = reshape([1.0, 2.0, 3.0, 4.0], [2, 2])
  call sgemv('c', 2, 2, 1.0, sa, 2, [1.0, 1.0], 1, 0.0, sy2, 1)
  call check(all(sy2 == [3.0, 7.0]), 'SGEMV c')
  call sger(2, 2, 1.0, [1.0, 1.0], 1, [1.0, 0.0], 1, sa, 2)
  call check(all(sa(:, 1) == [2.0, 3.0]) .and. all(sa(:, 2) == [3.0, 4.0]), 'SGER')

  b = reshape([1d0, 0d0, 0d0, 1d0, 1d0, 1d0], [2, 3])
  call dgemm('T', 'n', 3, 3, 2, 1d0, b, 2, b, 2, 0d0, g, 3)
  call check(all(g(:, 3) == [1d0, 1d0, 2d0]) .and. g(1, 1) == 1d0 .and. g(2, 1) == 0d0, 'DGEMM')

  t = reshape([2d0, 0d0, 1d0, 4d0], [2, 2])
  r = reshape([4d0, 8d0], [2, 1])
  call dtrsm('L', 'u', 'N', 'n', 2, 1, 1d0, t, 2, r, 2)
  call check(r(1, 1) == 1d0 .and. r(2, 1) == 2d0, 'DTRSM')

  call check(lsame('a', 'A') .and. .not. lsame('a', 'b'), 'LSAME')
  ! Both print on standard output: a name without a NUL, and an illegal letter.
  call xerbla('DGEMM', 3)
  call dgemv('X', 2, 3, 1d0, a, 2, y3, 1, 0d0, y2, 1)
  call check(all(y2 == [9d0, 12d0]), 'DGEMV X leaves Y')

  if (fails > 0) stop 1
  print '(a)', 'f77 checks passed'

contains

  subroutine check(ok, name)
    logical, intent(in) :: ok
    character(*), intent(in) :: name
    if (.not. ok) then
      print '(2a)', 'failed: ', name
      fails = fails + 1
    end if
  end subroutine check

end program f77_calls
