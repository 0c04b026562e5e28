#!/usr/bin/env python3
"""Summarises a sweep per configuration and draws its plots.

  sweep_summary.py JOBS.txt CSV_DIR LAST OUT_DIR

For each run, the best fitness averaged over its last LAST generations; for
each configuration, the mean of that over its seeds with a 95% percentile
bootstrap interval (and Student's t interval as extra columns): OUT_DIR's
summary.csv, summary.txt and summary.png. Per configuration and generation,
the mean over seeds of the best and of the mean fitness, with bootstrap
intervals: curves.csv and curves.png. Runs missing from CSV_DIR are left out,
and the summary and the plots' titles say that the sweep is partial.
"""
import csv
import math
import os
import random
import statistics
import subprocess
import sys

BOOTSTRAP_RESAMPLES = 10000
# Fixed, so that summarising the same runs twice gives the same intervals.
BOOTSTRAP_SEED = 20240917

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


def t_interval(values):
    """Student's t 95% interval of the mean; None for fewer than two values."""
    if len(values) < 2:
        return None
    mean = statistics.fmean(values)
    half = t_quantile(len(values) - 1) * statistics.stdev(values) / math.sqrt(len(values))
    return mean - half, mean + half


def bootstrap_interval(values, resamples=BOOTSTRAP_RESAMPLES, seed=BOOTSTRAP_SEED):
    """Percentile bootstrap 95% interval of the mean; None for fewer than two values.

    Each bound is the mean of one resample, so the interval never leaves the
    range of the values: fitness counts items and is never negative."""
    if len(values) < 2:
        return None
    generator = random.Random(seed)
    count = len(values)
    means = sorted(math.fsum(generator.choices(values, k=count)) / count for _ in range(resamples))
    # Nearest rank: the smallest resample mean at or above each quantile.
    return means[math.ceil(0.025 * resamples) - 1], means[math.ceil(0.975 * resamples) - 1]


def number(value):
    return "" if value is None else "%.4f" % value


def read_rows(path):
    with open(path, newline="") as handle:
        return list(csv.DictReader(handle))


def configuration_pairs(config):
    return [] if config == "defaults" else [pair.split("=", 1) for pair in config.split(",")]


def short_labels(configurations):
    """Each configuration by the parameters that vary, so that labels stay short."""
    varying = set()
    for index in range(len(configuration_pairs(configurations[0]))):
        if len({tuple(configuration_pairs(config)[index]) for config in configurations}) > 1:
            varying.add(index)
    labels = []
    for config in configurations:
        pairs = [("%s=%s" % tuple(pair)) for index, pair in enumerate(configuration_pairs(config)) if index in varying]
        # Spaces, not commas: gnuplot cuts a text column at its separator.
        labels.append(" ".join(pairs) if pairs else config.replace(",", " "))
    return labels


def read_sweep(jobs, csv_dir):
    """Configurations in the order of the job list, each with its finished runs'
    rows, and the number of runs planned."""
    runs = {}
    planned = 0
    with open(jobs) as handle:
        for line in handle:
            planned += 1
            config, seed, _ = line.split()
            runs.setdefault(config, [])
            path = os.path.join(csv_dir, "%s,seed=%s.csv" % (config, seed))
            if os.path.exists(path):
                runs[config].append(read_rows(path))
    return runs, planned


def write_summary(runs, labels, last, note, out_dir):
    configurations = list(runs)
    names = [name for name, _ in configuration_pairs(configurations[0])]
    lines = ["%-40s %5s %12s %22s %22s" % ("configuration", "seeds", "mean best", "95% bootstrap interval",
                                           "95% Student's t")]
    with open(os.path.join(out_dir, "summary.csv"), "w", newline="") as handle:
        writer = csv.writer(handle, lineterminator="\n")
        writer.writerow(["configuration"] + names + ["seeds", "last_generations", "mean_best", "ci95_low",
                                                      "ci95_high", "t95_low", "t95_high", "label"])
        for config, label in zip(configurations, labels):
            values = [value for _, value in configuration_pairs(config)]
            scores = [statistics.fmean(float(row["best"]) for row in rows[-last:]) for rows in runs[config]]
            if not scores:
                writer.writerow([config] + values + [0, "", "", "", "", "", "", label + " (no runs)"])
                lines.append("%-40s %5d %12s" % (config, 0, "no runs"))
                continue
            averaged = min(len(rows[-last:]) for rows in runs[config])
            mean = statistics.fmean(scores)
            bootstrap = bootstrap_interval(scores)
            student = t_interval(scores)
            writer.writerow([config] + values + [len(scores), averaged, number(mean)] +
                            [number(bound) for interval in (bootstrap, student)
                             for bound in (interval or (None, None))] + [label])
            shown = ["(one seed)" if interval is None else "%.4f to %.4f" % interval
                     for interval in (bootstrap, student)]
            lines.append("%-40s %5d %12.4f %22s %22s" % (config, len(scores), mean, shown[0], shown[1]))
    finished = sum(len(rows) for rows in runs.values())
    with open(os.path.join(out_dir, "summary.txt"), "w") as handle:
        if note:
            handle.write(note + "\n")
        handle.write("Best fitness averaged over each run's last %d generations; mean over seeds of %d run%s\n"
                     % (last, finished, "" if finished == 1 else "s"))
        handle.write("Interval: 95%% percentile bootstrap of the mean (%d resamples, seed %d); Student's t "
                     "beside it\n" % (BOOTSTRAP_RESAMPLES, BOOTSTRAP_SEED))
        handle.write("\n".join(lines) + "\n")


def write_curves(runs, out_dir):
    with open(os.path.join(out_dir, "curves.csv"), "w", newline="") as handle:
        writer = csv.writer(handle, lineterminator="\n")
        writer.writerow(["configuration", "index", "generation", "seeds", "best_mean", "best_low", "best_high",
                         "mean_mean", "mean_low", "mean_high"])
        # Numbered among the configurations with runs, the ones plotted.
        finished = [(config, config_runs) for config, config_runs in runs.items() if config_runs]
        for index, (config, config_runs) in enumerate(finished, 1):
            by_generation = {}
            for rows in config_runs:
                for row in rows:
                    by_generation.setdefault(int(row["generation"]), []).append(row)
            for generation in sorted(by_generation):
                rows = by_generation[generation]
                figures = []
                for column in ("best", "mean"):
                    values = [float(row[column]) for row in rows]
                    figures += [number(statistics.fmean(values))] + [number(bound) for bound in
                                                                   (bootstrap_interval(values) or (None, None))]
                writer.writerow([config, index, generation, len(rows)] + figures)


def plot(script, variables):
    assignments = "; ".join("%s='%s'" % item for item in variables.items())
    command = ["gnuplot", "-e", assignments, os.path.join(os.path.dirname(os.path.abspath(__file__)), script)]
    if subprocess.run(command).returncode != 0:
        sys.exit("sweep_summary.py: gnuplot could not draw %s (its message is above)" % variables["output"])


def main(arguments):
    if len(arguments) != 4:
        sys.exit(__doc__)
    jobs, csv_dir, last, out_dir = arguments
    last = int(last)
    runs, planned = read_sweep(jobs, csv_dir)
    finished = sum(len(config_runs) for config_runs in runs.values())
    note = "" if finished == planned else "partial sweep: %d of %d runs" % (finished, planned)
    labels = short_labels(list(runs))
    write_summary(runs, labels, last, note, out_dir)
    write_curves(runs, out_dir)
    if not any(runs.values()):
        return
    plot("sweep.gp", {"data": os.path.join(out_dir, "summary.csv"), "output": os.path.join(out_dir, "summary.png"),
                      "last": last, "count": len(runs), "longest": max(len(label) for label in labels),
                      "note": note})
    plotted = [label for label, config_runs in zip(labels, runs.values()) if config_runs]
    plot("curves.gp", {"data": os.path.join(out_dir, "curves.csv"), "output": os.path.join(out_dir, "curves.png"),
                       "count": len(plotted), "labels": " ".join('"%s"' % label for label in plotted), "note": note})


if __name__ == "__main__":
    main(sys.argv[1:])
