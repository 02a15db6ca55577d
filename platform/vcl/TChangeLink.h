#pragma once
#include "platform/vcl/TNotifyEvent.h"
#include "platform/vcl/TObject.h"

class TCustomImageList;

// Tells its holder that an image list it registered with has changed.
class TChangeLink : public TObject {
public:
    ~TChangeLink() override;
    TCustomImageList* Sender() const { return FSender; }
    void SetSender(TCustomImageList* Value) { FSender = Value; }
    void Change();

    TNotifyEvent OnChange;

private:
    TCustomImageList* FSender = nullptr;
};
