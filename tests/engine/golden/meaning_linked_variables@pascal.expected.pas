unit Meaninglinkedvariables;

{$MODE objfpc}
{$MODESWITCH objectivec1}

interface

type
  Cint = LongInt;

var
  environ: Ppchar; Cvar; External;
  kIOMasterPortDefault: Mach_port_t; Cvar; External;
  argc_c, argv_c: Pointer; Cvar; External 'c';
  gdb_stdout: Pui_file; Cvar; Public;
  exported_Count: Cint; Cvar; Export;
  Plain_count: Integer;
  Renamed_flag: Cint; Cvar; Public Name 'renamed_flag_c';
  LINES: LongInt Cvar; External;
  Colors: Cint External 'ncurses' Name 'COLORS';
  strdup_Hook: function(S: Pchar): Pchar; Cdecl; Cvar; External;

type
  NSView = Objcclass External;
  NSObjectProtocol = Objcprotocol External;
  Nscopyingprotocol = Objcprotocol External Name 'NSCopying';

procedure Resetcounts;

implementation

procedure Resetcounts;
begin
  Plain_count := 0;
  Exported_count := Lines;
  Environ := nil;
end;

end.
