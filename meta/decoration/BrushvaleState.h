#pragma once

// What the decoration view is doing. The scene is loaded to look at the rooms
// (PREVIEW) or to spend paint points (BUILD); BLANK and NEXT are view states.
enum class BrushvaleState { BLANK = 0, PREVIEW = 1, BUILD = 2, NEXT = 3 };
