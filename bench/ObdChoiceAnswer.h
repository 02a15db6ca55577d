#pragma once
// The simulated car answers through the controller and through the OBD
// module, so a program connecting to it asks which of them reads OBD. This
// answers as the user does: once the question shows, the controller's button
// is clicked.
#include "pages/TFrmSposobObslugiObd.h"
#include "platform/vcl/TButton.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

class ObdChoiceAnswer {
public:
    ObdChoiceAnswer()
    {
        QObject::connect(&FLook, &QTimer::timeout, [this] {
            if (auto* choice = qobject_cast<TFrmSposobObslugiObd*>(QApplication::activeModalWidget())) {
                FLook.stop();
                choice->btnWyborSterownik->Button()->click();
            }
        });
        FLook.start(100);
    }

private:
    QTimer FLook;
};
