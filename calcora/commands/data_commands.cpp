// The main window's data commands: each opens one of the control's data
// dialogs (sort, calculation, validation rule, defined names, go to) and
// leaves the rest to it. Their errors are not caught here: whatever the
// control reports reaches the application's error report.
#include "calcora/shell/main_form.h"

void TForm1::Sort1Click() { FBook1->ShowSortDialog(); }

void TForm1::Calculation1Click() { FBook1->ShowRecalcDialog(); }

void TForm1::ValidationRule1Click() { FBook1->ShowValidationRuleDialog(); }

void TForm1::DefinedName1Click() { FBook1->ShowDefinedNameDialog(); }

void TForm1::Goto1Click() { FBook1->ShowGotoDialog(); }
