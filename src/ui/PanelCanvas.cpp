/*
 * Collects rectangles, lines, discs and texts in screen pixels and hands them to the video driver
 * in batches. The shape methods only append to vertex and index lists; flush draws the filled
 * triangles, then the thin lines, then the texts, and empties the lists. Within one batch a thin
 * line therefore lies over every fill and a text over both, whatever the order of the calls, while
 * fills keep their order among themselves. A list about to outgrow its 16-bit indices causes a
 * flush early, so later shapes can then cover earlier texts.
 */
#include "ui/PanelCanvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "monitor/TextFit.h"
#include "shell/Engine.h"

using namespace irr;

namespace modules {

namespace {

// Where the title text starts in the bar, as on the panel's windows.
const s32 TITLE_TEXT_INSET = 2;
// Between a window's title and the note at its right.
const s32 NOTE_GAP = 8;
// Nearly opaque: the arena cannot show through the numbers and lines, yet
// the window still reads as lying over it.
const u32 OPAQUE_ALPHA = 240;
// Indices are u16, so one list of vertices may not grow past this before it is drawn.
const std::size_t MOST_VERTICES = std::numeric_limits<u16>::max();

core::rect<s32> toRect(const Box& box)
{
    return core::rect<s32>(box.left, box.top, box.right, box.bottom);
}

// What one colour blended over another adds up to, as a single colour.
video::SColor over(video::SColor top, video::SColor bottom)
{
    // The shares weigh each colour by what is seen of it: a top of alpha 128 with red 200 over an
    // opaque red 100 gives an opaque red 150.
    const f32 topShare = top.getAlpha() / 255.0f;
    const f32 bottomShare = bottom.getAlpha() / 255.0f * (1 - topShare);
    const f32 alpha = topShare + bottomShare;
    // Two fully transparent colours have no mixture, and the division by alpha below needs more
    // than zero.
    if (alpha <= 0)
        return video::SColor(0);
    auto mix = [&](u32 a, u32 b) { return static_cast<u32>((a * topShare + b * bottomShare) / alpha + 0.5f); };
    return video::SColor(static_cast<u32>(alpha * 255 + 0.5f), mix(top.getRed(), bottom.getRed()),
                         mix(top.getGreen(), bottom.getGreen()), mix(top.getBlue(), bottom.getBlue()));
}

video::S3DVertex vertexAt(f32 x, f32 y, video::SColor colour)
{
    return video::S3DVertex(x, y, 0, 0, 0, 1, colour, 0, 0);
}

} // namespace

// letterMaterial is copied after the common flags are set, so both share them. They differ in
// where transparency comes from: the vertex colour for shapes, the font texture's alpha channel
// for letters.
PanelCanvas::PanelCanvas()
{
    material.MaterialType = video::EMT_TRANSPARENT_VERTEX_ALPHA;
    material.Lighting = false;
    material.ZWriteEnable = false;
    material.BackfaceCulling = false;
    letterMaterial = material;
    letterMaterial.MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL;
}

// Measuring and drawing both go through here, so widths match what is drawn. The result can be
// null, which text, textWidth, lineHeight and drawTexts check.
gui::IGUIFont* PanelCanvas::font() const
{
    return textFont ? textFont : engine.guiEnvironment->getSkin()->getFont();
}

// Returns the area inside the border and below the bar, where the caller places its content.
// Without a title there is neither a bar nor a note, even if a note is given.
Box PanelCanvas::window(const Box& box, const wchar_t* title, const wchar_t* note, bool opaque)
{
    gui::IGUISkin* skin = engine.guiEnvironment->getSkin();
    // Kept for note, which limits the usable area of later texts to this window. A text belongs to
    // the window drawn last.
    currentWindow = box;
    const Box inside = insideWindow(box, title != nullptr);
    // The skin's window colours and borders, but flat fills side by side
    // instead of its gradients over each other, which cost a software
    // renderer a good deal more.
    const Box bar{box.left + 1, box.top + 1, box.right - 1, inside.top};
    video::SColor face = skin->getColor(gui::EGDC_3D_FACE);
    if (opaque)
        face.setAlpha(OPAQUE_ALPHA);
    // The windows draw their title bar over their background.
    rectangle(bar, over(skin->getColor(gui::EGDC_INACTIVE_BORDER), face));
    rectangle(inside, face);
    // Through pixel centres, lit from the top left like the windows.
    const f32 left = box.left + 0.5f;
    const f32 top = box.top + 0.5f;
    const f32 right = box.right - 0.5f;
    const f32 bottom = box.bottom - 0.5f;
    thinLine({left, bottom}, {left, top}, skin->getColor(gui::EGDC_3D_HIGH_LIGHT));
    thinLine({left, top}, {right, top}, skin->getColor(gui::EGDC_3D_HIGH_LIGHT));
    thinLine({right, top}, {right, bottom}, skin->getColor(gui::EGDC_3D_DARK_SHADOW));
    thinLine({right, bottom}, {left, bottom}, skin->getColor(gui::EGDC_3D_DARK_SHADOW));
    if (!title)
        return inside;
    const Box caption{bar.left + TITLE_TEXT_INSET, bar.top, bar.right - TITLE_TEXT_INSET, bar.bottom};
    const video::SColor colour = skin->getColor(gui::EGDC_INACTIVE_CAPTION);
    // The note says what changes; the title gives way to it.
    const int noteWidth = note ? textWidth(note) + NOTE_GAP : 0;
    // In a caption 200 wide with a note of 50, the title gets 142 after the gap of 8.
    text(shortened(title, caption.width() - noteWidth), caption, colour, Align::LEFT);
    if (note)
        text(note, caption, colour, Align::RIGHT);
    return inside;
}

// Even an opaque window has an alpha of 240 and lets a little through. A rectangle of full alpha
// beneath it hides what lies behind.
Box PanelCanvas::solidWindow(const Box& box, const wchar_t* title, const wchar_t* note)
{
    video::SColor face = engine.guiEnvironment->getSkin()->getColor(gui::EGDC_3D_FACE);
    face.setAlpha(255);
    // Shapes are drawn in the order given: the window's own blends over this.
    rectangle(box, face);
    return window(box, title, note, true);
}

Box PanelCanvas::insideWindow(const Box& box, bool titled) const
{
    // The bar is at least one line of text high, so a larger font still fits. With a bar of 20, a
    // titled box at 100 has its inside start at 124, an untitled one at 101.
    const int bar = std::max(engine.guiEnvironment->getSkin()->getSize(gui::EGDS_WINDOW_BUTTON_WIDTH), lineHeight());
    const int top = titled ? box.top + 4 + bar : box.top + 1;
    return {box.left + 1, top, box.right - 1, box.bottom - 1};
}

void PanelCanvas::rectangle(const Box& box, video::SColor colour)
{
    // An empty or inverted box adds nothing; inverted corners would also reverse the winding.
    if (box.right <= box.left || box.bottom <= box.top)
        return;
    const f32 left = static_cast<f32>(box.left);
    const f32 top = static_cast<f32>(box.top);
    const f32 right = static_cast<f32>(box.right);
    const f32 bottom = static_cast<f32>(box.bottom);
    addQuad({left, top}, {right, top}, {right, bottom}, {left, bottom}, colour);
}

void PanelCanvas::text(const core::stringw& text, const Box& box, video::SColor colour, Align align)
{
    gui::IGUIFont* skinFont = font();
    if (!skinFont)
        return;
    // Entries outlive a flush and only textCount goes back to zero, so the list grows only when
    // all its entries are in use. The index, not the list's size, tells which texts are waiting.
    if (textCount == texts.size())
        texts.emplace_back();
    Text& entry = texts[textCount++];
    entry.text = text;
    entry.clip = toRect(box);
    entry.place = entry.clip;
    if (align != Align::LEFT) {
        const s32 width = static_cast<s32>(skinFont->getDimension(text.c_str()).Width);
        // In a box from 0 to 100, a text 30 wide starts at 70 for RIGHT and at 35 for CENTRE. Only
        // place moves; clip stays the whole box.
        entry.place.UpperLeftCorner.X = align == Align::RIGHT ? box.right - width : (box.left + box.right - width) / 2;
        entry.place.LowerRightCorner.X = entry.place.UpperLeftCorner.X + width;
    }
    entry.colour = colour;
    // Only when a list for notes has been set are the texts' places recorded as well.
    if (notes)
        note(entry);
}

// Records where the letters would fall beside the area they may use, so that the two can be
// compared. The height is centred as addLetters does it: letters 14 high in a place 20 high start
// 3 below its top.
void PanelCanvas::note(const Text& entry)
{
    const core::dimension2du size = font()->getDimension(entry.text.c_str());
    const s32 top = entry.place.UpperLeftCorner.Y + (entry.place.getHeight() - static_cast<s32>(size.Height)) / 2;
    const Box letters{entry.place.UpperLeftCorner.X, top, entry.place.UpperLeftCorner.X + static_cast<s32>(size.Width),
                      top + static_cast<s32>(size.Height)};
    // Letters outside the text's box are left out, and the window holds the box.
    const Box usable{std::max(entry.clip.UpperLeftCorner.X, currentWindow.left),
                     std::max(entry.clip.UpperLeftCorner.Y, currentWindow.top),
                     std::min(entry.clip.LowerRightCorner.X, currentWindow.right),
                     std::min(entry.clip.LowerRightCorner.Y, currentWindow.bottom)};
    std::string what = "\"";
    for (u32 i = 0; i < entry.text.size(); ++i)
        what += static_cast<char>(entry.text[i]);
    notes->push_back({"panel text " + what + "\"", letters, usable, notesLayer});
}

int PanelCanvas::textWidth(const wchar_t* text) const
{
    gui::IGUIFont* skinFont = font();
    return skinFont ? static_cast<int>(skinFont->getDimension(text).Width) : 0;
}

core::stringw PanelCanvas::shortened(const core::stringw& text, int width) const
{
    // A text that fits comes back unchanged, without the conversion to std::wstring that
    // shortening needs.
    if (textWidth(text.c_str()) <= width)
        return text;
    const std::wstring whole(text.c_str());
    return core::stringw(
        TextFit::shorten(whole, width, [this](const std::wstring& part) { return textWidth(part.c_str()); }).c_str());
}

int PanelCanvas::lineHeight() const
{
    gui::IGUIFont* skinFont = font();
    // The sample has a capital and a letter that reaches below the baseline. Without a font, 14
    // keeps the layouts from collapsing to nothing.
    return skinFont ? static_cast<int>(skinFont->getDimension(L"Ag").Height) : 14;
}

video::SColor PanelCanvas::textColour() const
{
    return engine.guiEnvironment->getSkin()->getColor(gui::EGDC_BUTTON_TEXT);
}

void PanelCanvas::line(Point from, Point to, float thickness, video::SColor colour)
{
    const f32 dx = to.x - from.x;
    const f32 dy = to.y - from.y;
    const f32 length = std::sqrt(dx * dx + dy * dy);
    // Written as a negation so that a length that is not a number stops here as well as a zero
    // one, which would be divided by below.
    if (!(length > 0))
        return;
    // Half the thickness across the line, on either side.
    const f32 across = thickness / 2 / length;
    // A vector across the line, half its thickness long: from (0, 0) to (10, 0) with thickness 4,
    // across is 0.2 and the vector (0, 2), so the quad reaches from y -2 to 2.
    const f32 nx = -dy * across;
    const f32 ny = dx * across;
    addQuad({from.x - nx, from.y - ny}, {to.x - nx, to.y - ny}, {to.x + nx, to.y + ny}, {from.x + nx, from.y + ny},
            colour);
}

void PanelCanvas::addQuad(Point a, Point b, Point c, Point d, video::SColor colour)
{
    // Must come before first is read, since a flush empties the list and the numbering starts at 0
    // again.
    if (vertices.size() + 4 > MOST_VERTICES)
        flush();
    // Two triangles share the diagonal from a to c: with 8 vertices already waiting, the indices
    // are 8, 9, 10 and 8, 10, 11.
    const u16 first = static_cast<u16>(vertices.size());
    for (const Point& corner : {a, b, c, d})
        vertices.push_back(vertexAt(corner.x, corner.y, colour));
    // Clockwise on the screen (a to d as given): the engine culls the other
    // winding in 2D.
    for (u16 corner : {0, 1, 2, 0, 2, 3})
        indices.push_back(static_cast<u16>(first + corner));
}

// Lines have lists of their own because they are drawn as another kind of primitive, two indices
// each.
void PanelCanvas::thinLine(Point from, Point to, video::SColor colour)
{
    if (lineVertices.size() + 2 > MOST_VERTICES)
        flush();
    const u16 first = static_cast<u16>(lineVertices.size());
    lineVertices.push_back(vertexAt(from.x, from.y, colour));
    lineVertices.push_back(vertexAt(to.x, to.y, colour));
    lineIndices.push_back(first);
    lineIndices.push_back(static_cast<u16>(first + 1));
}

void PanelCanvas::disc(Point centre, float radius, video::SColor fill, video::SColor outline)
{
    // Just round enough at the size drawn.
    const int segments = radius < 4 ? 6 : 8;
    if (vertices.size() + segments + 1 > MOST_VERTICES)
        flush();
    // The disc is a fan of triangles around this vertex, followed by one vertex for each corner of
    // the rim.
    const u16 middle = static_cast<u16>(vertices.size());
    vertices.push_back(vertexAt(centre.x, centre.y, fill));
    Point previous{centre.x + radius, centre.y};
    for (int i = 0; i < segments; ++i) {
        // The angle of the segment's far corner. As y grows downwards, rising angles run clockwise
        // on the screen, like the quads.
        const f32 angle = 2 * core::PI * (i + 1) / segments;
        const Point next{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
        vertices.push_back(vertexAt(previous.x, previous.y, fill));
        indices.push_back(middle);
        indices.push_back(static_cast<u16>(middle + 1 + i));
        // The far corner is added by the next round, and the last segment wraps to the first
        // corner: with 8 segments, i = 7 joins middle, middle + 8 and middle + 1.
        indices.push_back(static_cast<u16>(middle + 1 + (i + 1) % segments));
        if (outline.getAlpha() > 0)
            thinLine(previous, next, outline);
        previous = next;
    }
}

// The order matters: lines drawn before the triangles would lose window borders and disc outlines
// under the fills.
void PanelCanvas::flush()
{
    draw(vertices, indices, scene::EPT_TRIANGLES, 3);
    draw(lineVertices, lineIndices, scene::EPT_LINES, 2);
    drawTexts();
}

void PanelCanvas::draw(std::vector<video::S3DVertex>& shapeVertices, std::vector<u16>& shapeIndices,
                       scene::E_PRIMITIVE_TYPE type, u32 indicesPerPrimitive)
{
    // Indices are added together with their vertices, so no indices means nothing to draw. The
    // driver wants a count of primitives: 12 indices make 4 triangles or 6 lines.
    if (shapeIndices.empty())
        return;
    // The driver draws with the material set last, which may hold a texture.
    engine.driver->setMaterial(material);
    engine.driver->draw2DVertexPrimitiveList(
        shapeVertices.data(), static_cast<u32>(shapeVertices.size()), shapeIndices.data(),
        static_cast<u32>(shapeIndices.size()) / indicesPerPrimitive, video::EVT_STANDARD, type, video::EIT_16BIT);
    shapeVertices.clear();
    shapeIndices.clear();
}

// Letters of a bitmap font are gathered over all texts and drawn in one call. A text that
// addLetters refuses is drawn at once by the font itself, and so before the gathered letters.
void PanelCanvas::drawTexts()
{
    gui::IGUIFont* skinFont = font();
    auto* bitmapFont =
        skinFont && skinFont->getType() == gui::EGFT_BITMAP ? static_cast<gui::IGUIFontBitmap*>(skinFont) : nullptr;
    for (std::size_t i = 0; skinFont && i < textCount; ++i) {
        // Any other font draws its texts one by one.
        if (!bitmapFont || !addLetters(*bitmapFont, texts[i]))
            skinFont->draw(texts[i].text, texts[i].place, texts[i].colour, false, true, &texts[i].clip);
    }
    // Reset even when there is no font, so texts that could not be drawn do not wait for the next
    // flush.
    textCount = 0;
    if (letterIndices.empty())
        return;
    // The font's white letters take the colour of their vertices.
    letterMaterial.setTexture(0, bitmapFont->getSpriteBank()->getTexture(0));
    // Reached only when addLetters has added letters, which means that bitmapFont is set and its
    // bank has exactly one texture.
    engine.driver->setMaterial(letterMaterial);
    engine.driver->draw2DVertexPrimitiveList(letterVertices.data(), static_cast<u32>(letterVertices.size()),
                                             letterIndices.data(), static_cast<u32>(letterIndices.size() / 3),
                                             video::EVT_STANDARD, scene::EPT_TRIANGLES, video::EIT_16BIT);
    letterVertices.clear();
    letterIndices.clear();
}

// Adds a quad for each letter shown, or returns false with the letter lists as they were, so that
// the caller can draw the whole text another way without doubling letters.
bool PanelCanvas::addLetters(gui::IGUIFontBitmap& font, const Text& entry)
{
    gui::IGUISpriteBank* bank = font.getSpriteBank();
    // All gathered letters are drawn with texture 0, so a font spread over several textures cannot
    // be batched.
    const video::ITexture* texture = bank && bank->getTextureCount() == 1 ? bank->getTexture(0) : nullptr;
    if (!texture)
        return false;
    const core::array<core::rect<s32>>& sourceRects = bank->getPositions();
    const core::array<gui::SGUISprite>& sprites = bank->getSprites();
    const core::dimension2du textureSize = texture->getOriginalSize();
    // Turns pixels into texture coordinates from 0 to 1: in a texture 256 wide, pixel 64 becomes
    // 0.25.
    const f32 across = 1.0f / textureSize.Width;
    const f32 down = 1.0f / textureSize.Height;
    const core::dimension2du size = font.getDimension(entry.text.c_str());
    core::position2di place(entry.place.UpperLeftCorner.X,
                            entry.place.UpperLeftCorner.Y +
                                (entry.place.getHeight() - static_cast<s32>(size.Height)) / 2);
    // Remembered so that a text failing halfway can be taken out again without touching the texts
    // before it.
    const std::size_t firstVertex = letterVertices.size();
    const std::size_t firstIndex = letterIndices.size();
    for (u32 i = 0; i < entry.text.size(); ++i) {
        const wchar_t* letter = &entry.text[i];
        // The font answers a letter's underhang only as what it adds to the
        // kerning after that letter.
        place.X += font.getKerningWidth(letter, letter) - font.getKerningWidth(letter, nullptr);
        // A first letter that hangs left (a T) would fall outside a box
        // that starts where the text does, and be dropped.
        if (i == 0)
            place.X = std::max(place.X, entry.clip.UpperLeftCorner.X);
        const u32 sprite = font.getSpriteNoFromChar(letter);
        // The 0 only fills the variable when the sprite has no frame; the check below rejects that
        // case before it is used.
        const u32 rectangle =
            sprite < sprites.size() && !sprites[sprite].Frames.empty() ? sprites[sprite].Frames[0].rectNumber : 0;
        // Also gives up when the next quad would pass the index limit, which leaves this text to
        // the font and keeps those already gathered.
        if (sprite >= sprites.size() || sprites[sprite].Frames.empty() || rectangle >= sourceRects.size() ||
            letterVertices.size() + 4 > MOST_VERTICES) {
            letterVertices.resize(firstVertex);
            letterIndices.resize(firstIndex);
            return false;
        }
        const core::rect<s32>& source = sourceRects[rectangle];
        const s32 width = source.getWidth();
        const s32 height = source.getHeight();
        // A letter must lie wholly inside the clip box. One that crosses an edge is left out
        // altogether and not cut, unlike shapes, which are not clipped here.
        const bool inside = place.X >= entry.clip.UpperLeftCorner.X && place.Y >= entry.clip.UpperLeftCorner.Y &&
                            place.X + width <= entry.clip.LowerRightCorner.X &&
                            place.Y + height <= entry.clip.LowerRightCorner.Y;
        // Spaces and letters outside the box add no quad but still move the place on, so the
        // letters after them keep their positions.
        if (inside && *letter != L' ') {
            const u16 first = static_cast<u16>(letterVertices.size());
            const f32 left = static_cast<f32>(place.X);
            const f32 top = static_cast<f32>(place.Y);
            const f32 u0 = source.UpperLeftCorner.X * across;
            const f32 v0 = source.UpperLeftCorner.Y * down;
            const f32 u1 = source.LowerRightCorner.X * across;
            const f32 v1 = source.LowerRightCorner.Y * down;
            // Corners run clockwise from the top left, and each takes the matching corner of the
            // letter's rectangle in the texture; another order would turn or mirror the letter.
            letterVertices.push_back(video::S3DVertex(left, top, 0, 0, 0, 1, entry.colour, u0, v0));
            letterVertices.push_back(video::S3DVertex(left + width, top, 0, 0, 0, 1, entry.colour, u1, v0));
            letterVertices.push_back(video::S3DVertex(left + width, top + height, 0, 0, 0, 1, entry.colour, u1, v1));
            letterVertices.push_back(video::S3DVertex(left, top + height, 0, 0, 0, 1, entry.colour, u0, v1));
            for (u16 corner : {0, 1, 2, 0, 2, 3})
                letterIndices.push_back(static_cast<u16>(first + corner));
        }
        // Its width, its overhang and the font's kerning.
        place.X += width + font.getKerningWidth(letter, nullptr);
    }
    // True even when every letter fell outside the box: the text is dealt with, and the font must
    // not draw it again.
    return true;
}

} // namespace modules
