/* The numbers of the resources every Windows program of ours carries; read
   by the resource compiler and by C++ alike, so plain definitions only. */
#pragma once

/* The lowest icon number is the one the shell shows for the file and for
   shortcuts to it. */
#define TSN_ICON_APPLICATION 1
