#pragma once
#include "pages/wizard/TCreatorPage.h"

// The wizard's last page: the set-up is done, the petrol map is still to be
// collected, and "Finish" closes the wizard.
class TCreatorFinalPage : public TCreatorPage {
    Q_OBJECT
public:
    explicit TCreatorFinalPage(TComponent* AOwner);

    Vcl::Morvctrls::TMyPanel* Panel1;
    Vcl::Morvctrls::TMyPanel* Panel2;
    TButton* Button1;
};
