#pragma once
class TWinControl;

// The wizard pages' setting editors take the pages' font, which grows with
// the window faster than the pages' rows: the editors of each shown page
// take the largest font, up to the page's own, at which every shown
// editor's caption stands whole in its editor, wrapped between words as it
// is drawn, beside its list's longest item. One font for all of a page's
// editors, so that they look alike.
namespace TWizardEditorFonts {

// The pages on PageArea that show.
void Fit(TWinControl* PageArea);

} // namespace TWizardEditorFonts
