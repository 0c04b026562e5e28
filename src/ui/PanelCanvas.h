#pragma once

#include <irrlicht.h>
#include <vector>

#include "monitor/Box.h"
#include "monitor/LegibilityCheck.h"
#include "monitor/Point.h"

namespace modules {

// Draws the run's panels with the engine's 2D calls: the look of the panel's
// windows, text in the chosen font (the skin's unless told), lines and discs. Everything is gathered
// and drawn at flush, in three layers: filled shapes (rectangles included)
// in the order given, thin lines over them, text on top.
//
// In fast mode every drawn frame takes time from the world, and a software
// renderer pays for each draw call, each primitive and each blended pixel:
// so all shapes go in one vertex list and all letters in another, a panel
// blends each of its pixels once and long lines are one pixel wide. The
// graph's series are two pixels wide, as quads among the shapes: at most one
// short piece per history column, a few thousand pixels in all.
class PanelCanvas {
public:
    enum class Align {
        LEFT,
        CENTRE,
        RIGHT
    };

    PanelCanvas();

    // When set, every text is also noted here where its letters go, with
    // the part of its window it may use, in this layer: what the layout
    // check reads.
    std::vector<LegibilityCheck::PlacedText>* notes = nullptr;
    int notesLayer = 0;
    // The font the texts are written in, at the chosen text size; none
    // means the skin's.
    irr::gui::IGUIFont* textFont = nullptr;

    // The windows' colours and border, with a title bar when a title is
    // given (and a note at its right end); returns the area inside. An
    // opaque window hides the arena behind its inside.
    Box window(const Box& box, const wchar_t* title, const wchar_t* note = nullptr, bool opaque = false);
    // Such a window that nothing behind shows through.
    Box solidWindow(const Box& box, const wchar_t* title, const wchar_t* note = nullptr);
    // The area inside such a window, below its title bar if it has one: the
    // panel's windows' bar, taller when the chosen font needs it.
    Box insideWindow(const Box& box, bool titled) const;
    void rectangle(const Box& box, irr::video::SColor colour);
    // Vertically centred in the box; letters reaching out of it are left out.
    void text(const irr::core::stringw& text, const Box& box, irr::video::SColor colour, Align align);
    int textWidth(const wchar_t* text) const;
    // The text whole if it is no wider than `width`, else shortened to end
    // in TextFit's mark.
    irr::core::stringw shortened(const irr::core::stringw& text, int width) const;
    int lineHeight() const;
    // The skin's colour for text on a window.
    irr::video::SColor textColour() const;

    void line(Point from, Point to, float thickness, irr::video::SColor colour);
    void thinLine(Point from, Point to, irr::video::SColor colour);
    // A transparent outline draws none.
    void disc(Point centre, float radius, irr::video::SColor fill, irr::video::SColor outline = 0);
    void flush();

private:
    struct Text {
        irr::core::stringw text;
        irr::core::rect<irr::s32> place;
        irr::core::rect<irr::s32> clip;
        irr::video::SColor colour;
    };

    irr::gui::IGUIFont* font() const;
    void addQuad(Point a, Point b, Point c, Point d, irr::video::SColor colour);
    void draw(std::vector<irr::video::S3DVertex>& shapeVertices, std::vector<irr::u16>& shapeIndices,
              irr::scene::E_PRIMITIVE_TYPE type, irr::u32 indicesPerPrimitive);
    void drawTexts();
    // Adds the letters of one text that lie wholly inside its clip box, as
    // quads cut from the font's texture; false if the font cannot be cut up.
    bool addLetters(irr::gui::IGUIFontBitmap& font, const Text& entry);

    void note(const Text& entry);

    // The window being drawn, which its texts must keep inside.
    Box currentWindow;
    std::vector<irr::video::S3DVertex> vertices;
    std::vector<irr::u16> indices;
    std::vector<irr::video::S3DVertex> lineVertices;
    std::vector<irr::u16> lineIndices;
    // The entries are kept from frame to frame, so that their strings are reused.
    std::vector<Text> texts;
    std::size_t textCount = 0;
    std::vector<irr::video::S3DVertex> letterVertices;
    std::vector<irr::u16> letterIndices;
    irr::video::SMaterial material;
    irr::video::SMaterial letterMaterial;
};

} // namespace modules
