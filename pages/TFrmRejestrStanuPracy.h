#pragma once
#include "pages/TEscapeForm.h"

class TAdvStringGrid;
class TGroupBox;

// The operating-state log in a window of its own; the main window copies
// its page's log into the grid.
class TFrmRejestrStanuPracy : public TEscapeForm {
    Q_OBJECT
public:
    explicit TFrmRejestrStanuPracy(TComponent* AOwner);

    TGroupBox* GroupBox1;
    TAdvStringGrid* advsgridRejestrStanuPracy;

protected:
    void Resize() override;
};
