#pragma once
class TForm;

// Closes a window without its OnClose handler: what that handler would
// answer or report does not happen.
void CloseFormSilently(TForm* Form);
