#pragma once
#include "platform/vcl/TEdit.h"

// An edit that takes typed text only: pasting by keys, by its context menu,
// by the middle button's selection paste and by dropping text all do
// nothing, so what it holds was typed by the user.
class TPasteRefusingEdit : public TEdit {
    Q_OBJECT
public:
    explicit TPasteRefusingEdit(TComponent* AOwner);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
};
