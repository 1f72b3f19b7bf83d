unit meaninglinkedvariables;

{$MODE objfpc}
{$MODESWITCH objectivec1}

interface

type
  cint = LongInt;

var
  environ: ppchar; cvar; external;
  kIOMasterPortDefault: mach_port_t; cvar; external;
  argc_c, argv_c: pointer; cvar; external 'c';
  gdb_stdout: pui_file; cvar; public;
  exported_Count: cint; cvar; export;
  plain_count: Integer;
  renamed_flag: cint; cvar; public name 'renamed_flag_c';
  LINES: LongInt cvar; external;
  colors: cint external 'ncurses' name 'COLORS';
  strdup_Hook: function(s: pchar): pchar; cdecl; cvar; external;

type
  NSView = objcclass external;
  NSObjectProtocol = objcprotocol external;
  nscopyingprotocol = objcprotocol external name 'NSCopying';

procedure resetcounts;

implementation

procedure resetcounts;
begin
  plain_count := 0;
  exported_count := lines;
  environ := nil;
end;

end.
