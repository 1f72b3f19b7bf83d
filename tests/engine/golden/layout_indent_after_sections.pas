unit IndentAfterSections;

interface

uses
SysUtils;

type
TThing = class
public
procedure Run;
end;

const
CMax = 10;

procedure Go;

implementation

uses
Classes;

var
GCount: Integer;

procedure TThing.Run;
begin
Inc(GCount);
end;

procedure Go;
var
T: TThing;
begin
T := TThing.Create;
end;

initialization
  GCount := 0;

finalization
  GCount := 1;

end.
