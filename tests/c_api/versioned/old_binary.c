/* A program built for the old node: it references the versioned names
 * explicitly and binds to them; the default-node names bind as usual. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>

__asm__(".symver qmfixold_, qmfixold_@QM_FIXTURE_OLD_1.0");
__asm__(".symver qm_fixture_plain, qm_fixture_plain@QM_FIXTURE_OLD_1.0");
int qmfixold_(const int *x);
int qm_fixture_plain(void);
int qmfixnew_(const int *x);

int main(void) {
  static const char *const names[] = {"QMFIXOLD", "QMFIXOLD_", "qmfixold", "qmfixold_"};
  const int x = 1;
  int failures = 0, i;
  void *first = dlvsym(RTLD_DEFAULT, names[0], "QM_FIXTURE_OLD_1.0");
  if (qmfixold_(&x) != 101 || qm_fixture_plain() != 7 || qmfixnew_(&x) != 2) ++failures;
  for (i = 0; i < 4; ++i)
    if (first == NULL || dlvsym(RTLD_DEFAULT, names[i], "QM_FIXTURE_OLD_1.0") != first) {
      fprintf(stderr, "%s@QM_FIXTURE_OLD_1.0 not found or not one routine\n", names[i]);
      ++failures;
    }
  return failures ? 1 : 0;
}
