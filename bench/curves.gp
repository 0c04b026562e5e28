# Plots a sweep's learning curves written by sweep_summary.py: per
# configuration, the best fitness averaged over seeds with its 95% bootstrap
# band, and the mean fitness as a dashed line of the same colour.
# Usage: gnuplot -e "data='curves.csv'; output='curves.png'; count='2'; labels='\"a\" \"b\"'; note=''" curves.gp
# count is the number of configurations with runs, labels their names.
set datafile separator ","
set datafile missing ""
set terminal pngcairo size 960,600 font "DejaVu Sans,10"
set output output
set title sprintf("velmora-headless sweep: learning curves, mean over seeds with 95%% bootstrap band%s", \
                  note eq "" ? "" : "\n" . note) noenhanced
set xlabel "generation"
set ylabel "fitness (items collected by a car)"
set key outside right top noenhanced
set grid
set yrange [0:*]
set style fill transparent solid 0.2 noborder
# Generations are whole: a short run gets one tick per generation rather than
# ticks between them.
stats data using "generation" nooutput
if (STATS_max - STATS_min < 10) set xtics 1
# One configuration's value of a column, undefined on the other rows.
of(i, name) = column("index") != i ? NaN : strcol(name) eq "" ? column("best_mean") : column(name)
plot for [i=1:int(count)] data using "generation":(of(i, "best_low")):(of(i, "best_high")) \
         with filledcurves linecolor i notitle, \
     for [i=1:int(count)] data using "generation":(of(i, "best_mean")) with lines linewidth 2 linecolor i \
         title word(labels, i) . " best", \
     for [i=1:int(count)] data using "generation":(of(i, "mean_mean")) with lines dashtype 2 linecolor i \
         title word(labels, i) . " mean"
