# Plots the learning curve written by summarize.py.
# Usage: gnuplot -e "data='learning_curve.csv'; output='learning_curve.png'" learning_curve.gp
set datafile separator ","
set terminal pngcairo size 960,560 font "DejaVu Sans,11"
set output output
set title "velmora-headless learning curve: default parameters, averaged over 5 seeds"
set xlabel "generation"
set ylabel "fitness (items collected by a car)"
set key top left
set grid
set xrange [1:*]
set yrange [0:*]
plot data using 1:4:5 skip 1 with filledcurves fillcolor rgb "#d8e4f3" title "best, lowest to highest seed", \
     data using 1:2 skip 1 with lines linewidth 2 linecolor rgb "#1f5fa8" title "best (mean over seeds)", \
     data using 1:3 skip 1 with lines linewidth 2 linecolor rgb "#d2691e" title "mean (mean over seeds)"
