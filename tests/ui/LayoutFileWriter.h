/*
 * Builds the XML text of a GUI layout from plain data that a test may change first. A test edits
 * the windows directly or through the lookup by id, then asks for the text, which is written
 * window by window with controls and nested windows inside. Nothing is checked on the way, so
 * missing, repeated or wrongly typed elements come out just as they were set.
 */
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <vector>

// Writes a panel layout in the engine's GUI file format, complete by default;
// each test spoils it in one way to see how the program copes.
class LayoutFileWriter {
public:
    struct Control {
        int id;
        std::string type;
    };
    // Since C++17 a vector may name a type that is still being defined, which is what lets a
    // window hold windows.
    struct Window {
        int id;
        int width;
        int height;
        std::vector<Control> controls;
        // Windows nested here are written inside this one.
        std::vector<Window> inner;
        std::string type = "window";
    };

    std::vector<Window> windows = {
        {100,
         320,
         400,
         {{101, "button"},
          {102, "editBox"},
          {103, "editBox"},
          {104, "editBox"},
          {105, "editBox"},
          {106, "comboBox"},
          {107, "editBox"},
          {108, "editBox"},
          {109, "editBox"},
          {110, "editBox"},
          {111, "editBox"},
          {113, "editBox"},
          {114, "staticText"},
          {115, "button"},
          {116, "button"},
          {117, "button"},
          {118, "button"},
          {120, "staticText"},
          {112, "button"}},
         {}},
        {200, 200, 80, {{201, "button"}, {202, "button"}}, {}},
        {300, 200, 50, {{301, "button"}}, {}},
        {400,
         200,
         110,
         {{401, "button"}, {403, "button"}, {404, "button"}, {405, "button"}, {406, "button"}, {402, "button"}},
         {}},
    };
    int comboItemCount = 2;

    // Looks through the outer windows only, not those nested in them. The reference points into
    // the vector, so adding or removing windows can make it invalid. An unknown id throws a
    // std::string.
    Window& window(int id)
    {
        for (Window& w : windows) {
            if (w.id == id)
                return w;
        }
        throw std::string("no window ") + std::to_string(id);
    }

    std::string xml() const
    {
        std::ostringstream out;
        out << "<?xml version=\"1.0\"?>\n<irr_gui>\n";
        for (const Window& w : windows)
            writeWindow(out, w);
        out << "</irr_gui>\n";
        return out.str();
    }

private:
    // Leaves the attributes element open, so that the caller can add what its own type needs and
    // must then close it.
    static void writeCommon(std::ostringstream& out, int id, int x1, int y1, int x2, int y2)
    {
        out << "<attributes><int name=\"Id\" value=\"" << id << "\" />"
            << "<rect name=\"Rect\" value=\"" << x1 << ", " << y1 << ", " << x2 << ", " << y2 << "\" />"
            << "<bool name=\"Visible\" value=\"true\" /><bool name=\"Enabled\" value=\"true\" />";
        for (const char* side : {"Left", "Right", "Top", "Bottom"})
            out << "<enum name=\"" << side << "Align\" value=\"upperLeft\" />";
    }

    void writeWindow(std::ostringstream& out, const Window& w) const
    {
        out << "<element type=\"" << w.type << "\">";
        writeCommon(out, w.id, 0, 0, w.width, w.height);
        out << "<bool name=\"DrawBackground\" value=\"true\" /><bool name=\"DrawTitlebar\" value=\"true\" />"
            << "</attributes>\n";
        // Controls are 20 high and 25 apart, so they never overlap: the first spans 22 to 42, the
        // second 47 to 67.
        int top = 22;
        for (const Control& c : w.controls) {
            out << "<element type=\"" << c.type << "\">";
            writeCommon(out, c.id, 10, top, 110, top + 20);
            if (c.type == "comboBox") {
                out << "<int name=\"ItemCount\" value=\"" << comboItemCount << "\" />";
                for (int i = 0; i < comboItemCount; ++i)
                    out << "<string name=\"Item" << i << "Text\" value=\"item " << i << "\" />";
                out << "<int name=\"Selected\" value=\"0\" />";
            }
            out << "</attributes></element>\n";
            top += 25;
        }
        // Written before the closing tag below, which makes them children of this window.
        for (const Window& inner : w.inner)
            writeWindow(out, inner);
        out << "</element>\n";
    }
};
