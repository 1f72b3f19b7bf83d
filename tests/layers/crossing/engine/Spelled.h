#pragma once
#include \
  "host/vcl/Forms.h"
# /* why */ include "host/vcl/Controls.h"
%:include "host/vcl/Graphics.h"
#include_next <host/vcl/Menus.h>
#include /* a comment that goes on
   */ "host/vcl/Dialogs.h"
