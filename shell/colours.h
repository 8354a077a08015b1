// colours.h -- the suite's fixed colours, as palette indexes.
#pragma once

namespace tilka::shell {

// Panels: the face, the light edge and the dark edge.
constexpr int kPanelFace = 24;
constexpr int kPanelLight = 27;
constexpr int kPanelDark = 21;
// Text: menus, dialogs, titles and error boxes.
constexpr int kMenuText = 227;
constexpr int kDialogText = 1;
constexpr int kTitleText = 192;
constexpr int kErrorText = 251;
// The tile editor's grid lines at start, and the font editor's.
constexpr int kGridLines = 20;
// The blank of a new tile, and the map's empty cells.
constexpr int kBlank = 16;
// Plain white, for marks and dotted lines drawn over a picture.
constexpr int kWhite = 15;

}  // namespace tilka::shell
