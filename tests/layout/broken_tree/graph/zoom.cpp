// A core source that uses another folder's dialog: the checker must name it.
#include <vector>
  #  include "files/ui/note_dialog.h"
