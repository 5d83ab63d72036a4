/* A new program naming a routine that only the old node exports: its link
 * must fail. */
int qmfixold_(const int *x);
int main(void) {
  const int x = 1;
  return qmfixold_(&x) == 101 ? 0 : 1;
}
