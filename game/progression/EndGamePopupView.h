#pragma once

// Registers the "EndGamePopup" template: the end-of-match popup drawn in code for a landscape
// phone (16:9 to 21:9): everything interactive stays within the middle 1800 of the 1920-wide
// reference, and every button is at least 130 tall (above 48 dp on the phones it targets).
// Nothing happens when a template is registered under that name already.
void RegisterEndGamePopupTemplate();
