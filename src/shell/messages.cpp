// Placeholder until the message windows land: records what would be shown.
#include "shell/messages.h"

// Appends each message text, tagged with its kind, to one process-wide list in call order instead
// of opening a window, so callers return at once and tests can read the list back through
// shown_messages().
int odpowiedz_tak = 0;

std::vector<ShownMessage>& shown_messages()
{
    static std::vector<ShownMessage> all;
    return all;
}

void komunikat(const std::string& text) { shown_messages().push_back({"komunikat", text}); }
void komunikat_staly(const std::string& text) { shown_messages().push_back({"staly", text}); }
void komunikat_xy(const std::string& text, int, int, int, int, QWidget*) { shown_messages().push_back({"xy", text}); }
void buduj_pytanie() {}
void pytanie(const std::string& text) { shown_messages().push_back({"pytanie", text}); }
void ptak_Click() { odpowiedz_tak = 1; }
void pnie_Click() {}
