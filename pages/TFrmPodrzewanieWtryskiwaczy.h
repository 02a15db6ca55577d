#pragma once
#include "pages/TFrmGrupaNastaw.h"

// Gas-injector heating and its threshold.
class TFrmPodrzewanieWtryskiwaczy : public TFrmGrupaNastaw {
    Q_OBJECT
public:
    explicit TFrmPodrzewanieWtryskiwaczy(TComponent* AOwner);
};
