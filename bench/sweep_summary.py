#!/usr/bin/env python3
"""Summarises a sweep per configuration.

  sweep_summary.py JOBS.txt CSV_DIR LAST OUT.csv OUT.txt

For each run, the best fitness averaged over its last LAST generations; for
each configuration, the mean of that over its seeds with a 95% confidence
interval from Student's t distribution. Runs missing from CSV_DIR are left out.
"""
import csv
import math
import os
import statistics
import sys

# Two-sided 95% quantiles of Student's t by degrees of freedom; between the
# larger ones the quantile is interpolated in 1/df, where it is nearly linear.
T_975 = {1: 12.706, 2: 4.303, 3: 3.182, 4: 2.776, 5: 2.571, 6: 2.447, 7: 2.365, 8: 2.306, 9: 2.262,
         10: 2.228, 11: 2.201, 12: 2.179, 13: 2.160, 14: 2.145, 15: 2.131, 16: 2.120, 17: 2.110,
         18: 2.101, 19: 2.093, 20: 2.086, 21: 2.080, 22: 2.074, 23: 2.069, 24: 2.064, 25: 2.060,
         26: 2.056, 27: 2.052, 28: 2.048, 29: 2.045, 30: 2.042, 40: 2.021, 60: 2.000, 120: 1.980}
T_975_LIMIT = 1.960


def t_quantile(df):
    if df in T_975:
        return T_975[df]
    if df > 120:
        lower, upper, t_lower, t_upper = 120, math.inf, T_975[120], T_975_LIMIT
    else:
        lower = max(d for d in T_975 if d < df)
        upper = min(d for d in T_975 if d > df)
        t_lower, t_upper = T_975[lower], T_975[upper]
    weight = (1 / lower - 1 / df) / (1 / lower - (0 if upper == math.inf else 1 / upper))
    return t_lower + weight * (t_upper - t_lower)


def mean_with_interval(values):
    """Mean and the half width of its 95% confidence interval (None for one value)."""
    mean = statistics.fmean(values)
    if len(values) < 2:
        return mean, None
    return mean, t_quantile(len(values) - 1) * statistics.stdev(values) / math.sqrt(len(values))


def run_score(path, last):
    with open(path, newline="") as handle:
        rows = list(csv.DictReader(handle))
    tail = rows[-last:]
    return statistics.fmean(float(row["best"]) for row in tail), len(tail)


def main(arguments):
    if len(arguments) != 5:
        sys.exit(__doc__)
    jobs, csv_dir, last, out_csv, out_txt = arguments
    last = int(last)
    configurations = []
    scores = {}
    averaged = {}
    with open(jobs) as handle:
        for line in handle:
            config, seed, _ = line.split()
            if config not in scores:
                configurations.append(config)
                scores[config] = []
            path = os.path.join(csv_dir, "%s,seed=%s.csv" % (config, seed))
            if os.path.exists(path):
                score, count = run_score(path, last)
                scores[config].append(score)
                averaged[config] = count

    names = [] if configurations == ["defaults"] else [pair.split("=", 1)[0] for pair in configurations[0].split(",")]
    with open(out_csv, "w", newline="") as handle:
        writer = csv.writer(handle, lineterminator="\n")
        writer.writerow(["configuration"] + names + ["seeds", "last_generations", "mean_best", "ci95_low",
                                                      "ci95_high"])
        lines = ["%-40s %5s %12s %22s" % ("configuration", "seeds", "mean best", "95% interval")]
        for config in configurations:
            values = [] if config == "defaults" else [pair.split("=", 1)[1] for pair in config.split(",")]
            if not scores[config]:
                writer.writerow([config] + values + [0, "", "", "", ""])
                lines.append("%-40s %5d %12s %22s" % (config, 0, "no runs", ""))
                continue
            mean, half = mean_with_interval(scores[config])
            low = "" if half is None else "%.4f" % (mean - half)
            high = "" if half is None else "%.4f" % (mean + half)
            writer.writerow([config] + values + [len(scores[config]), averaged[config], "%.4f" % mean, low, high])
            interval = "(one seed)" if half is None else "%.4f to %.4f" % (mean - half, mean + half)
            lines.append("%-40s %5d %12.4f %22s" % (config, len(scores[config]), mean, interval))
    with open(out_txt, "w") as handle:
        handle.write("Best fitness averaged over each run's last %d generations; mean over seeds\n" % last)
        handle.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1:])
