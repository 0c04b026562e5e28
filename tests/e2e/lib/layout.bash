# Where the panel's elements are on the screen, read from media/gui.xml.

# Absolute "id x1 y1 x2 y2" of every element with an ID; the parameter window
# is centred on a width x height screen, or raised to stay clear of the log
# (90 pixels above the bottom, with 4 between).
layout_positions() {
    awk -v width="$1" -v height="$2" '
        BEGIN { RS = "<"; depth = 0; absX[0] = 0; absY[0] = 0 }
        /^element[ >]/ { depth++; id[depth] = ""; x1[depth] = y1[depth] = x2[depth] = y2[depth] = 0; next }
        /^int name="Id"/ { match($0, /value="-?[0-9]+"/); id[depth] = substr($0, RSTART + 7, RLENGTH - 8); next }
        /^rect name="Rect"/ {
            match($0, /value="[^"]*"/); split(substr($0, RSTART + 7, RLENGTH - 8), r, /[^-0-9]+/)
            x1[depth] = r[1]; y1[depth] = r[2]; x2[depth] = r[3]; y2[depth] = r[4]; next
        }
        /^\/attributes/ {
            w = x2[depth] - x1[depth]; h = y2[depth] - y1[depth]; x = x1[depth]; y = y1[depth]
            if (depth == 1 && id[depth] == 100) { x = int(width / 2) - int(w / 2); y = int(height / 2) - int(h / 2); if (y > height - 94 - h) y = height - 94 - h; if (y < 0) y = 0 }
            absX[depth] = absX[depth - 1] + x; absY[depth] = absY[depth - 1] + y
            if (id[depth] != "" && id[depth] != -1) print id[depth], absX[depth], absY[depth], absX[depth] + w, absY[depth] + h
            next
        }
        /^\/element/ { depth--; next }
    ' media/gui.xml
}

# Reads where every element is in the program's window into the array
# `area` ("x1 y1 x2 y2" by ID); WIDTH and HEIGHT hold the window's size, as
# `xdotool getwindowgeometry --shell` sets them.
layout_read_areas() {
    declare -gA area
    local id x1 y1 x2 y2
    while read -r id x1 y1 x2 y2; do
        area[$id]="$x1 $y1 $x2 $y2"
    done < <(layout_positions "$WIDTH" "$HEIGHT")
}

# Moves the pointer onto the middle of element $1 in the window $window.
# xdotool's --sync waits for the pointer to move, so it must not be there
# already.
layout_point_at() {
    local x1 y1 x2 y2
    read -r x1 y1 x2 y2 <<<"${area[$1]:?no element $1 in media/gui.xml}"
    xdotool mousemove --window "$window" --sync $(((x1 + x2) / 2)) $(((y1 + y2) / 2))
}

# Clicks element $1 and gives the program a moment to answer.
layout_click() {
    layout_point_at "$1"
    xdotool click 1
    sleep 0.4
}

# Types $2 into the edit box $1 and takes it with Enter.
layout_type_into() {
    layout_click "$1"
    xdotool type --delay 60 "$2"
    xdotool key Return
    sleep 0.3
}
