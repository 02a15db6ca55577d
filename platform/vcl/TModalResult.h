#pragma once

// What closed a modal form: the button the user chose. A form closed by any
// other means answers mrCancel.
enum : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };
