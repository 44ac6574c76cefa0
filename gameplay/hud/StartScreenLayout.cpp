/*
 * Places the logo, board, level label, tags and Play button for the current size of the screen.
 * LateUpdate compares that size with the one last laid out and calls Apply only on a change. Apply
 * measures the pieces, stacks the controls from the bottom up, and fits the logo and board into
 * the room left, in one column when upright and in two when wide. Positions are centres, counted
 * from the parent's lower left.
 */
#include "gameplay/hud/StartScreenLayout.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

using engine::Vector2;
using engine::UI::RectTransform;

namespace {

// A missing piece has size zero, so it takes no room and the divisions below are skipped for it.
Vector2 SizeOf(const engine::Handle<RectTransform>& rect) { return rect ? rect->sizeDelta() : Vector2{}; }

// Centres the piece at a point of its parent (from the parent's lower left) at a scale.
void Put(const engine::Handle<RectTransform>& rect, Vector2 at, float scale = 1.0f) {
    if (!rect) return;
    // Anchors in the corner and a centred pivot make the position mean the piece's centre,
    // whatever the template had set.
    rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition(at);
    rect->transform()->SetLocalScale({scale, scale, 1.0f});
}

}  // namespace

void StartScreenLayout::LateUpdate() {
    const RectTransform* own = gameObject()->GetComponent<RectTransform>().get();
    if (!own) return;
    const engine::Rect area = own->rect();
    if (area.width != m_laidOutFor.x || area.height != m_laidOutFor.y) Apply();
}

void StartScreenLayout::Apply() {
    const RectTransform* own = gameObject()->GetComponent<RectTransform>().get();
    if (!own) return;
    const engine::Rect area = own->rect();
    // Stored before the check for an empty area, so such a size is not tried again each frame; the
    // next change brings a new layout.
    m_laidOutFor = {area.width, area.height};
    const float width = area.width, height = area.height;
    if (width <= 0.0f || height <= 0.0f) return;

    const Vector2 logo = SizeOf(m_parts.logo), board = SizeOf(m_parts.board);
    const Vector2 pill = SizeOf(m_parts.levelPill), play = SizeOf(m_parts.play);
    // Both tags share one place, so the taller one decides the room.
    const float tag = std::max(SizeOf(m_parts.hardTag).y, SizeOf(m_parts.superHardTag).y);
    // The label with the tag over it, and Play under them.
    const float tagTop = std::max(pill.y * 0.5f, TAG_RISE + tag * 0.5f);
    // Height from Play's lower edge to the top of the label or of the tag, whichever reaches
    // higher.
    const float controls = play.y + GAP + pill.y * 0.5f + tagTop;
    const float top = height - TOP_BAND;

    // Stacks Play and the label upwards from the given bottom and returns the upper edge of the
    // group, where the free room starts.
    auto placeControls = [&](float x, float bottom) {
        const float playY = bottom + play.y * 0.5f;
        const float pillY = bottom + play.y + GAP + pill.y * 0.5f;
        Put(m_parts.play, {x, playY});
        Put(m_parts.levelPill, {x, pillY});
        Put(m_parts.hardTag, {x, pillY + TAG_RISE});
        Put(m_parts.superHardTag, {x, pillY + TAG_RISE});
        return bottom + controls;
    };

    // A square screen takes the wide layout.
    if (width < height) {
        // Upright: title, board, label and Play from top to bottom.
        const float above = placeControls(width * 0.5f, MARGIN);
        // The two gaps are the ones under the board and under the logo.
        const float room = top - above - 2.0f * GAP;
        const float wanted = logo.y + board.y;
        // Both pieces share one scale and are never enlarged here: 600 of room for 800 wanted
        // gives 0.75.
        float scale = wanted > 0.0f ? std::min(1.0f, room / wanted) : 1.0f;
        // Never wider than the screen.
        if (logo.x > 0.0f) scale = std::min(scale, (width - 2.0f * MARGIN * 0.5f) / logo.x);
        if (board.x > 0.0f) scale = std::min(scale, (width - 2.0f * MARGIN) / board.x);
        // The floor keeps the scale positive even when the room is negative.
        scale = std::max(scale, 0.1f);
        // What is left over goes evenly between the pieces.
        const float spare = std::max(0.0f, room - wanted * scale) / 3.0f;
        // One share of the spare goes under the board and one under the logo; the third stays
        // above it. A room of 900 with 600 used leaves shares of 100.
        const float boardY = above + GAP + spare + board.y * scale * 0.5f;
        const float logoY = boardY + board.y * scale * 0.5f + GAP + spare + logo.y * scale * 0.5f;
        Put(m_parts.board, {width * 0.5f, boardY}, scale);
        Put(m_parts.logo, {width * 0.5f, logoY}, scale);
        return;
    }

    // Wide: the board on the left, the title over the label and Play on the right.
    const float column = width * 0.5f;
    const float boardRoom = std::min(top - MARGIN, column - 2.0f * MARGIN);
    // Here the board may grow, up to 1.6: a room of 600 for a height of 300 asks for 2 and gets
    // 1.6.
    const float boardScale = board.y > 0.0f ? std::max(0.1f, std::min(1.6f, boardRoom / board.y)) : 1.0f;
    Put(m_parts.board, {column * 0.5f + MARGIN * 0.5f, MARGIN + (top - MARGIN) * 0.5f}, boardScale);
    const float right = column + column * 0.5f - MARGIN * 0.5f;
    const float above = placeControls(right, MARGIN);
    const float room = top - above - 2.0f * GAP;
    float logoScale = logo.y > 0.0f ? std::min(1.0f, room / logo.y) : 1.0f;
    if (logo.x > 0.0f) logoScale = std::min(logoScale, (column - MARGIN) / logo.x);
    logoScale = std::max(logoScale, 0.1f);
    // The logo sits in the middle of the room above the label: 400 of room and a scaled height of
    // 200 leave 100 below it and 100 above.
    Put(m_parts.logo, {right, above + GAP + std::max(0.0f, room - logo.y * logoScale) * 0.5f + logo.y * logoScale * 0.5f},
        logoScale);
}
