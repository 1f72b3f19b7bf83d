unit WindowBlankLines;

interface

type
  I = interface
    [X]

    procedure P;
  end;

procedure A;
procedure B;

implementation
procedure A;
begin
end;
{ B comes after a blank line }

procedure B;
begin
end;
[Test]

procedure C;
begin
end;

end.
