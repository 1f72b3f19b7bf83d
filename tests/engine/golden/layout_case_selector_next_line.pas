unit CaseSelectorNextLine;

interface

implementation

procedure Run;
begin
case
Kind of
1: A;
end;
case Kind of
1: A;
end;
end;

end.
