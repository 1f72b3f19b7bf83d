unit MeaningLinkedVariables;

{$mode objfpc}
{$modeswitch objectivec1}

interface

type
  cint = LongInt;

var
  environ: PPChar; cvar; external;
  kIOMasterPortDefault: mach_port_t; cvar; external;
  argc_c, argv_c: Pointer; cvar; external 'c';
  gdb_stdout: pui_file; cvar; public;
  exported_Count: cint; cvar; export;
  plain_Count: Integer;
  renamed_Flag: cint; cvar; public name 'renamed_flag_c';
  LINES: LongInt cvar; external;
  COLORS: cint external 'ncurses' name 'COLORS';
  strdup_Hook: function(s: PChar): PChar; cdecl; cvar; external;

type
  NSView = objcclass external;
  NSObjectProtocol = objcprotocol external;
  NSCopyingProtocol = objcprotocol external name 'NSCopying';

procedure ResetCounts;

implementation

procedure ResetCounts;
begin
  plain_Count := 0;
  exported_Count := LINES;
  environ := nil;
end;

end.
