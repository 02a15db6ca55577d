#pragma once
// The user's answer when the program asks which way reads OBD, controller or
// module: a click on the module's button.
#include "pages/TFrmSposobObslugiObd.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TForm.h"
#include "tests/support/ScriptedDialogs.h"

#include <QPushButton>
#include <QTest>

inline void PickObdModule(ScriptedDialogs& Dialogs)
{
    Dialogs.AnswerForm([](TForm& Form) {
        QTest::mouseClick(static_cast<TFrmSposobObslugiObd&>(Form).btnWyborModul->Inner(), Qt::LeftButton);
        return Form.ModalResult();
    });
}
