#!/usr/bin/env bash
# The sweep summary's confidence intervals on small cases worked out by hand.
set -euo pipefail
PYTHONDONTWRITEBYTECODE=1 PYTHONPATH=bench python3 - <<'PY'
import sys
from sweep_summary import BOOTSTRAP_RESAMPLES, bootstrap_interval, t_interval

failures = []

def check(what, actual, expected):
    if actual != expected:
        failures.append("%s: %r, expected %r" % (what, actual, expected))

# A resample of [0, 0, 0, 4] has k fours, k ~ Binomial(4, 1/4), and mean k:
# P(0) = 0.316, P(<= 2) = 0.949, P(<= 3) = 0.996, so the 2.5% and 97.5%
# points are 0 and 3. Student's t goes below zero: 1 -+ 3.182 * 2 / 2.
check("[0, 0, 0, 4] bootstrap", bootstrap_interval([0, 0, 0, 4]), (0, 3))
low, high = t_interval([0, 0, 0, 4])
check("[0, 0, 0, 4] Student's t", (round(low, 3), round(high, 3)), (-2.182, 4.182))
# A resample of [1, 2, 3] is all ones or all threes with chance 1/27 > 2.5%.
check("[1, 2, 3] bootstrap", bootstrap_interval([1, 2, 3]), (1, 3))
# Skewed item counts: the interval stays within the data, where t does not.
counts = [0, 0, 0, 0, 0, 0, 1, 0, 0, 9]
low, high = bootstrap_interval(counts)
if not (0 <= low < high <= 9) or t_interval(counts)[0] >= 0:
    failures.append("skewed counts: bootstrap %r, t %r" % ((low, high), t_interval(counts)))
# Fixed seed: the same runs give the same interval every time.
check("repeat", bootstrap_interval(counts), (low, high))
check("one value", bootstrap_interval([5]), None)
if BOOTSTRAP_RESAMPLES < 10000:
    failures.append("only %d resamples" % BOOTSTRAP_RESAMPLES)
if failures:
    sys.exit("FAIL: " + "; ".join(failures))
print("sweep statistics test passed")
PY
