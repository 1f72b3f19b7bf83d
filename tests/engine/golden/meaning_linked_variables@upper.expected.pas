unit MEANINGLINKEDVARIABLES;

{$MODE objfpc}
{$MODESWITCH objectivec1}

interface

type
  CINT = LongInt;

var
  environ: PPCHAR; CVAR; EXTERNAL;
  kIOMasterPortDefault: MACH_PORT_T; CVAR; EXTERNAL;
  argc_c, argv_c: POINTER; CVAR; EXTERNAL 'c';
  gdb_stdout: PUI_FILE; CVAR; PUBLIC;
  exported_Count: CINT; CVAR; EXPORT;
  PLAIN_COUNT: Integer;
  RENAMED_FLAG: CINT; CVAR; PUBLIC NAME 'renamed_flag_c';
  LINES: LongInt CVAR; EXTERNAL;
  COLORS: CINT EXTERNAL 'ncurses' NAME 'COLORS';
  strdup_Hook: function(S: PCHAR): PCHAR; CDECL; CVAR; EXTERNAL;

type
  NSView = OBJCCLASS EXTERNAL;
  NSObjectProtocol = OBJCPROTOCOL EXTERNAL;
  NSCOPYINGPROTOCOL = OBJCPROTOCOL EXTERNAL NAME 'NSCopying';

procedure RESETCOUNTS;

implementation

procedure RESETCOUNTS;
begin
  PLAIN_COUNT := 0;
  EXPORTED_COUNT := LINES;
  ENVIRON := nil;
end;

end.
