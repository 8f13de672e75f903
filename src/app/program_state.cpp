/*
 * Gathers the resets of the separate modules into one call, so a caller need not know which module
 * holds which state. Some modules have a reset function of their own; the others have their global
 * struct overwritten here. A module that gains program-wide state needs its line here, or its
 * values carry over into the next run.
 */
#include "app/program_state.h"

#include "base/messages.h"
#include "base/registers.h"
#include "base/shell_state.h"
#include "catalogue/catalogue.h"
#include "changes/all_items_window.h"
#include "changes/bulk_window.h"
#include "changes/carry_window.h"
#include "changes/conflict_window.h"
#include "changes/history_window.h"
#include "changes/new_set_window.h"
#include "changes/price_history.h"
#include "changes/price_list_window.h"
#include "changes/review_window.h"
#include "changes/search_window.h"
#include "changes/summary_window.h"
#include "changes/tags_window.h"
#include "editing/editing.h"
#include "editing/undo.h"
#include "promotions/editor.h"
#include "promotions/schedule.h"
#include "server/executor.h"
#include "server/ftp.h"
#include "sets/composition.h"
#include "tags/composition.h"
#include "ui/ui.h"
#include "window/build.h"
#include "window/filters.h"
#include "window/rows.h"

void reset_program_state()
{
    // The tag preview before the controls it sits in.
    reset_cenowek();
    ui::reset_for_tests();

    reset_shell();  // the history closed, the register table and the catalogue emptied
    reset_komunikatow();

    reset_okna();
    reset_list_state();
    reset_filtrow();
    reset_edycji();
    undo::reset_cofania();
    reset_sets();
    reset_promotions();
    reset_promotion_editor();

    // Assigning a fresh value restores each member's initial value, so a field added to one of
    // these structs needs no change here.
    okno_zmiany_cen = BulkWindowState{};
    cofniecie_zmiany_cen = BulkUndoState{};
    okno_historii = HistoryWindowState{};
    historia_ceny_okno = PriceHistoryState{};
    changes::reset_review_window();
    changes::reset_summary_window();
    changes::reset_conflict_window();
    changes::reset_carry_window();
    reset_tags_window();
    reset_price_list_window();
    reset_search_window();
    reset_all_items_window();
    reset_new_set_window();

    reset_server_state();
    // Both calls give access to the module's own object, so the assignment and the clear act on
    // the shared state, not on a copy.
    ftp::limits() = ftp::Limits{};
    trace_lines().clear();
}
